// The command lines of setup programs.
#pragma once

#include <string>
#include <string_view>

namespace kw {

// The generations of setup program. A kind above these is the program's script version.
inline constexpr int kUnknownSetupKind = -1;
/// Hands over to a second process and ends, so its own end means nothing.
inline constexpr int kHandOverSetupKind = 5;
inline constexpr int kPlainSetupKind = 6;

/// The full path of a command's program. A relative one lies in the run's setup folder.
std::string SetupProgramPath(std::string_view command);

/// The kind of a command's program, as the files beside it tell.
int ProbeSetupKind(std::string_view command);

/// Adds "+skip" when asked to, in front of the first switch or else at the end. A switch begins a word outside double
/// quotes: with "-" for a kind of 6 or less, with "-" or "/" above. For a kind above 6, what precedes the first switch
/// is wrapped in /z"..." for the inner setup, and the switches get a "/".
std::string BuildSetupArguments(std::string_view arguments, bool skip, int kind);
std::string AppendJSwitch(std::string_view arguments, bool skip);

/// The command that runs a scenario's component, from its expanded `Setup` value.
std::string BuildSetupCommand(std::string_view setup, bool skip);
/// The same for the driver installer.
std::string BuildDriverInstallerCommand(std::string_view setup, bool skip);

}  // namespace kw
