#pragma once

#include "base/system.h"

namespace kw {

/// False before Windows 2000, and on a Terminal Server in application mode, where one user's logon must not replace
/// the programs that the others are running.
bool RunsPackages(const WindowsVersion& windows);

/// False after Vista, where the wizard refuses to start: there the package would be unpacked only to be left behind.
bool WizardRunsOn(const WindowsVersion& windows);

}  // namespace kw
