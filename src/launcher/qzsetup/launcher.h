// QZSetup, which lies in the root of an install image and starts the wizard for an unattended install.
#pragma once

#include <string>

namespace kw {

/// A run that was stopped with a message to the user counts as `Done`.
enum class LauncherExit { Done = 0, Failed = -1 };

/// `commandLine` is without the program's name.
LauncherExit LauncherMain(const std::string& commandLine);

}  // namespace kw
