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

/// The name of the mutex by which a wizard tells others which image it runs from: the same for every name of the folder
/// where the system tells what the folder is, and else for every spelling of its name in letter case, with or without
/// its last backslash.
std::string ImageMarkName(std::string_view imageFolder);

/// True while a wizard that runs from this image holds its guard, in any session; where the system cannot tell what
/// the folder is, while any install runs.
bool IsImageInUse(const std::string& imageFolder);

/// What a wizard found when it tried for the guard.
enum class GuardClaim {
    Held,
    /// Turned away by another install that runs, or by a run that waits for the next logon: it may go on later.
    TurnedAway,
    /// Refused for a reason of its own, such as a scenario that cannot be used: it would be refused again.
    Refused,
};

/// The name of the event by which a wizard tells the runner that unpacked its image what it found: the runner makes
/// the events before it starts the launcher, and so learns it whenever the wizard ends.
std::string ClaimReportName(std::string_view imageFolder, GuardClaim claim);

/// Makes the event by which the wizard of this image reports `claim`, not yet set. Only this process's account,
/// Administrators and the system may set it: the wizard runs as one of these, and no other user may answer for it.
KernelHandle CreateClaimReport(std::string_view imageFolder, GuardClaim claim);

/// Tells the runner of this image, if one waits, what the wizard found.
void ReportClaim(std::string_view imageFolder, GuardClaim claim);

/// The name of the mutex that a runner holds while it unpacks into a work folder and starts the wizard there.
std::string WorkFolderMarkName(std::string_view workFolder);

/// True while a runner unpacks into this folder or a wizard runs from it.
bool IsWorkFolderInUse(const std::string& workFolder);

}  // namespace kw
