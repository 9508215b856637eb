// What a run leaves in HKEY_LOCAL_MACHINE so that it can go on after a reboot.
#pragma once

#include <windows.h>

#include <string>

#include "common/access_control.h"

namespace kw {

/// The Run or RunOnce value by which a run goes on after its reboot. It starts the launcher, whose file is named so.
inline constexpr char kContinuationValue[] = "QZSetup.exe";

/// The alternate account of a continued run. The last three texts are scrambled.
struct AuthorityRecord {
    std::string anotherAuthority;
    std::string domain;
    std::string username;
    std::string password;
};

[[nodiscard]] bool WriteAuthority(const AuthorityRecord& record);
/// What is missing reads as empty.
AuthorityRecord ReadAuthority();
bool DeleteAuthority();

/// The copy of the scenario that a registered continuation goes on from. It stands from the registration until the
/// continued run takes the registration back, also when Windows has already removed the RunOnce value that started it.
[[nodiscard]] bool WriteContinuationMark(const std::string& scenarioCopy);
/// Empty when no continuation is registered.
std::string ReadContinuationMark();
bool DeleteContinuationMark();
/// Whether a run waits to go on from this copy of its scenario: it was registered and has not yet been taken back.
bool IsContinuationPending(const std::string& scenarioCopy);
/// Whether some run waits to go on at a later logon: its mark names a copy that is there, and the start value that
/// is to start it is registered and names a launcher that is there. A copy or launcher that this session cannot reach
/// counts as there; only one that its volume says is missing, or whose media is out, does not. Every run writes its
/// copy, start value and mark under the same names, so a run that began meanwhile would take its place. A mark alone
/// holds nothing back: it is left, for one, by a continued run that was ended from outside after Windows had removed
/// its RunOnce value, and nothing will start that run again.
bool IsAnyContinuationPending();

/// Whether the registered continuation starts from the image in `imageFolder` (with its trailing backslash), by
/// whatever name the folder goes by; where the system cannot tell, it does.
bool IsContinuationFrom(const std::string& imageFolder);

[[nodiscard]] bool WriteRunValue(const std::string& name, const std::string& commandLine);
[[nodiscard]] bool WriteRunOnceValue(const std::string& name, const std::string& commandLine);
bool DeleteRunValue(const std::string& name);
bool DeleteRunOnceValue(const std::string& name);
bool RunValueExists(const std::string& name);
bool RunOnceValueExists(const std::string& name);

/// See `SetKeyAccountAccess`.
bool SetRunKeyAccess(const std::string& account, REGSAM access, AccessChange change);
bool SetRunOnceKeyAccess(const std::string& account, REGSAM access, AccessChange change);

}  // namespace kw
