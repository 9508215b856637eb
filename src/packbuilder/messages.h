#pragma once

#include <windows.h>

#include <string>

#include "packbuilder/build_result.h"
#include "packbuilder/install_image.h"
#include "packbuilder/package_content.h"

namespace kw {

/// Shows a text of the string table under the builder's title.
void ShowPackageMessage(HWND owner, UINT textId, UINT style = MB_ICONEXCLAMATION);
void ShowPackageMessage(HWND owner, const std::string& text, UINT style = MB_ICONEXCLAMATION);

/// The text that tells of a failure.
UINT MessageFor(ImageCheckResult result);
UINT MessageFor(BuildResult result);
/// Names the file or folder of the image that would make the package fail on every PC, and the limit it is over.
std::string UnpackableMessage(const UnpackableEntry& entry);
/// Names the destination folder that is too deep for the package, and the length that it may have.
std::string DestinationTooDeepMessage(const std::string& folder, size_t longest);

}  // namespace kw
