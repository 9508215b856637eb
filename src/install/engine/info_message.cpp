#include "install/engine/info_message.h"

#include "common/app_context.h"
#include "common/messages.h"

namespace kw {

void ShowInfoMessage(const std::string& text) {
    if (!text.empty()) ShowAppText(GetAppContext().GetMainWindow(), text, MB_OK | MB_ICONINFORMATION);
}

}  // namespace kw
