// Whether a product's install image is one that this builder can pack.
#pragma once

#include <string>

#include "package/package_info.h"

namespace kw {

enum class ImageCheckResult {
    Valid = 0,
    /// SETUP.INI or SETUPCTL.DSC is missing or invalid, or QZPack.dat does not allow this kind of image.
    Unsupported = 1,
    NotSetupProgram = 13,
    NotFound = 14,
    TooOld = 43,
    /// QZPack.dat is missing or invalid.
    BadBuilderSettings = 101,
    /// There is no CUSTOM\SETTING.INI.
    NotCustomised = 103,
};

struct ImageCheck {
    ImageCheckResult result;
    /// What a package of a valid image says about itself.
    CPackageInfo info;
};

/// `setupPath` is the image's setup.exe, and `builderFolder` holds QZPack.dat.
[[nodiscard]] ImageCheck ValidateInstallImage(const std::string& setupPath, const std::string& builderFolder);

}  // namespace kw
