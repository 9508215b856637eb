#pragma once

#include <windows.h>

#include "packbuilder/build_result.h"
#include "packbuilder/install_image.h"

namespace kw {

/// Shows a text of the string table under the builder's title.
void ShowPackageMessage(HWND owner, UINT textId, UINT style = MB_ICONEXCLAMATION);

/// The text that tells of a failure.
UINT MessageFor(ImageCheckResult result);
UINT MessageFor(BuildResult result);

}  // namespace kw
