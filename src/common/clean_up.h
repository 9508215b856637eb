// Starts Wipewell, which removes an install image that was copied to the local disk.
#pragma once

#include <string>

#include "base/file.h"

namespace kw {

enum class WipeMode {
    /// As soon as the calling program has ended.
    Now,
    /// At the next reboot; the call waits until Wipewell has arranged that.
    Deferred,
    /// As `Deferred`, but arranged at the next logon.
    DeferredFromLogon,
};

/// Runs a numbered copy of `tool`, put beside `folder`, to remove that folder. The root of a drive or share is
/// refused. True when the tool was started or registered.
bool StartWipewell(const std::string& tool, const std::string& folder, WipeMode mode);

/// Has the wizard's own image, the parent of the program folder, removed when the scenario asks for that.
bool LaunchWipewell(WipeMode mode);

/// Takes `folder` back from what was left to remove it at the next boot, or on Windows 9x at the next logon, and
/// leaves what was left for others. `Kept` when nothing of it is left.
BootDeletions KeepOverReboot(const std::string& folder);

}  // namespace kw
