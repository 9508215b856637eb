#include "support/fake_message_box.h"

#include "base/text.h"
#include "common/message_box.h"

namespace kw {

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
    const RegistryKey key = RegistryKey::Create(HKEY_CURRENT_USER, test::kFakeMessageBoxKey, KEY_READ | KEY_WRITE);
    const std::string failing = key.Text("Failing");
    if (failing.empty() || !Contains(text, failing)) return MessageBoxA(owner, text, caption, style);
    // A count that is lost shows in the test.
    static_cast<void>(key.SetNumber("Failed", key.Number("Failed").value_or(0) + 1));
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

}  // namespace kw
