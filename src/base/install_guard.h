// The guard that lets one install run at a time on a PC, whoever runs it and in whichever session.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/handle.h"
#include "base/system.h"

namespace kw {

/// The name of the mutex that an install holds while it runs. Windows 2000 and later, and NT 4.0 as a terminal server,
/// know the global name, which spans the sessions of fast user switching, of a terminal server and of every user who
/// logs on to Vista. The systems before refuse a backslash in the name.
std::string InstallGuardName(const WindowsVersion& windows, bool isNt4TerminalServer);
/// The name on this system.
std::string InstallGuardName();

/// True while an install holds the guard, also one of another user or in another session.
bool IsInstallRunning();

/// Takes the guard, held for as long as the handle is; nothing when another holds it.
std::optional<KernelHandle> ClaimInstallGuard();

/// The name of the mutex by which a wizard tells others which image it runs from: the same for every spelling of the
/// folder's name in letter case, and with or without its last backslash.
std::string ImageMarkName(std::string_view imageFolder);

/// True while a wizard that runs from this image holds its guard, in any session.
bool IsImageInUse(const std::string& imageFolder);

}  // namespace kw
