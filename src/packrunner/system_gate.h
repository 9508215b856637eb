#pragma once

#include "base/system.h"

namespace kw {

/// False before Windows 2000, and on a Terminal Server in application mode, where one user's logon must not replace
/// the programs that the others are running.
bool RunsPackages(const WindowsVersion& windows);

}  // namespace kw
