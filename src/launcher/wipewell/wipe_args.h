#pragma once

#include <string>
#include <string_view>

namespace kw {

enum class WipeAction { None, Now, AtReboot, AtLogon };

struct WipeArgs {
    WipeAction action = WipeAction::None;
    std::string folder;
    /// Of the tool's value under Run and RunOnce.
    std::string valueName;
    /// The file of the program that must end first.
    std::string awaitedFile;
};

/// Reads "/n|/m|/d <folder> [/v <value name>] [/w <file>]". The values are not quoted and may hold blanks. A folder
/// that is relative, or is the root of a drive or share, makes the whole line count as empty.
WipeArgs ParseWipeArgs(std::string_view commandLine);

}  // namespace kw
