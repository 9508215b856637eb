#include "packbuilder/messages.h"

#include "base/system.h"
#include "base/text.h"
#include "packbuilder/package_content.h"
#include "packbuilder/resource.h"

namespace kw {
namespace {

/// A message box breaks lines only at blanks, and would grow wider than the screen for a long path.
std::string BreakAfterBackslashes(const std::string& path) {
    constexpr size_t kLineLength = 64;
    const std::vector<std::string> names = SplitExactly(path, '\\');
    std::string text;
    size_t lineStart = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name = names[i] + (i + 1 < names.size() ? "\\" : "");
        if (text.size() > lineStart && text.size() - lineStart + name.size() > kLineLength) {
            text += '\n';
            lineStart = text.size();
        }
        text += name;
    }
    return text;
}

}  // namespace

void ShowPackageMessage(HWND owner, UINT textId, UINT style) {
    ShowPackageMessage(owner, LoadOwnString(textId), style);
}

void ShowPackageMessage(HWND owner, const std::string& text, UINT style) {
    MessageBoxA(owner, text.c_str(), LoadOwnString(IDS_BUILDER_TITLE).c_str(), style);
}

UINT MessageFor(ImageCheckResult result) {
    switch (result) {
        case ImageCheckResult::NotSetupProgram: return IDS_CHOOSE_SETUP;
        case ImageCheckResult::NotFound: return IDS_SETUP_NOT_FOUND;
        case ImageCheckResult::NotCustomised: return IDS_NOT_CUSTOMISED;
        default: return IDS_UNSUPPORTED_IMAGE;
    }
}

std::string UnpackableMessage(const UnpackableEntry& entry) {
    const UINT textId = entry.isFolder ? IDS_CONTENT_FOLDER_TOO_LONG : IDS_CONTENT_PATH_TOO_LONG;
    const size_t longest = entry.isFolder ? kLongestPackedFolderPath : kLongestPackedFilePath;
    return Substitute(Substitute(LoadOwnString(textId), std::to_string(longest)), BreakAfterBackslashes(entry.source));
}

std::string DestinationTooDeepMessage(const std::string& folder, size_t longest) {
    return Substitute(Substitute(LoadOwnString(IDS_DESTINATION_TOO_DEEP), std::to_string(longest)),
                      BreakAfterBackslashes(folder));
}

UINT MessageFor(BuildResult result) {
    switch (result) {
        case BuildResult::Cancelled: return IDS_BUILD_CANCELLED;
        case BuildResult::PathTooLong: return IDS_PATH_TOO_LONG;
        default: return IDS_BUILD_FAILED;
    }
}

}  // namespace kw
