#include "packbuilder/messages.h"

#include "base/system.h"
#include "packbuilder/resource.h"

namespace kw {

void ShowPackageMessage(HWND owner, UINT textId, UINT style) {
    MessageBoxA(owner, LoadOwnString(textId).c_str(), LoadOwnString(IDS_BUILDER_TITLE).c_str(), style);
}

UINT MessageFor(ImageCheckResult result) {
    switch (result) {
        case ImageCheckResult::NotSetupProgram: return IDS_CHOOSE_SETUP;
        case ImageCheckResult::NotFound: return IDS_SETUP_NOT_FOUND;
        case ImageCheckResult::NotCustomised: return IDS_NOT_CUSTOMISED;
        default: return IDS_UNSUPPORTED_IMAGE;
    }
}

UINT MessageFor(BuildResult result) {
    switch (result) {
        case BuildResult::Cancelled: return IDS_BUILD_CANCELLED;
        case BuildResult::PathTooLong: return IDS_PATH_TOO_LONG;
        default: return IDS_BUILD_FAILED;
    }
}

}  // namespace kw
