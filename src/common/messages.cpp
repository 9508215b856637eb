#include "common/messages.h"

#include "base/message_loop.h"
#include "base/system.h"
#include "base/text.h"
#include "common/error_record.h"
#include "common/message_box.h"

namespace kw {

std::string GetMessageText(TextId id, TextLookup lookup) {
    const std::string text = lookup(id);
    return text.empty() ? LoadOwnString(id.number) : ReplaceAll(text, "\\n", "\n");
}

int ShowAppText(HWND owner, const std::string& text, UINT style, TextLookup lookup) {
    // Keys typed for the window before, and those left over when the box closes, would otherwise press a button of
    // the box or of the window that comes next.
    DropTypedKeys();
    const int answer = ShowMessageBox(owner, text.c_str(), GetMessageText(IDS_DLG_TITLE, lookup).c_str(), style);
    DropTypedKeys();
    return answer;
}

int ShowAppMessage(HWND owner, TextId id, UINT style, TextLookup lookup) {
    return ShowAppText(owner, GetMessageText(id, lookup), style, lookup);
}

int ShowAppMessagePair(HWND owner, TextId first, TextId second, UINT style) {
    return ShowAppText(owner, GetMessageText(first) + GetMessageText(second), style);
}

bool AskAppQuestion(HWND owner, TextId id, TextLookup lookup) {
    return ShowAppMessage(owner, id, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, lookup) == IDYES;
}

void ShowPendingError(HWND owner) {
    const std::string& message = GetErrorRecord().GetErrorMessage();
    if (!message.empty()) ShowAppText(owner, message, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace kw
