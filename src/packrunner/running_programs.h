#pragma once

#include <span>
#include <string>
#include <vector>

#include "package/package_info.h"
#include "packrunner/installed_products.h"

namespace kw {

/// The file names of the running programs that we may look into, 16-bit ones too. For Windows 2000 and later.
std::vector<std::string> RunningProgramFiles();

/// The display names of the applications among `runningFiles` that a package of this type would replace.
std::vector<std::string> CollectRunningApps(std::span<const std::string> runningFiles, PackageType type,
                                            const InstalledProducts& installed);

}  // namespace kw
