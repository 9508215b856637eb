// Starting other programs, and the command texts that name them.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "common/account.h"

namespace kw {

/// Posted to a thread, it ends that thread's wait for a child process.
inline constexpr UINT WM_KW_STOPWAIT = 0x55F;

enum class Wait { No, UntilEnd };

/// Starts a program in the current folder. The wait handles messages, reads no exit code and never ends the child.
/// Returns 0, or the system's error when the program cannot be started.
[[nodiscard]] DWORD RunProcess(std::string_view program, std::string_view arguments, Wait wait);

/// Starts a command line under another account, with its profile, in the program folder.
[[nodiscard]] bool RunAsUser(const Credentials& account, const std::string& commandLine);

/// Gives a service that is still starting, as it may be right after a logon, the time to come up.
bool WaitServiceRunning(const std::string& name);

/// The service behind a start under another account.
inline constexpr char kSecondaryLogonService[] = "seclogon";

/// True when the system has accepted the request.
bool RebootSystem();
/// Reboots, and while the system refuses, asks with IDS_INFO_REBOOT_FAILED whether to try again. False when the
/// user leaves the restart to later.
bool RebootOrAskAgain(HWND owner);

/// The start of a command up to the ".EXE" or ".BAT" that ends its program, in upper case and with its quotes.
/// A command without such an ending is all program, and comes back unchanged.
std::string CommandProgramPart(std::string_view command);
/// The rest of the command, with its leading blank.
std::string CommandArgumentsPart(std::string_view command);

/// The path without its quotes, put behind `baseFolder` unless it names a drive or share. The base ends in a
/// backslash; an empty one means the program folder.
std::string MakeFullPath(std::string_view path, std::string_view baseFolder = "");

}  // namespace kw
