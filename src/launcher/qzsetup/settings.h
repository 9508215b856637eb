// What the launcher is told by its command line, the scenario and the registry. `folder` is always the launcher's
// own, with its trailing backslash.
#pragma once

#include <optional>
#include <string>

#include "common/account.h"

namespace kw {

/// Below the launcher's folder.
inline constexpr char kWizardFolder[] = "KITWRT\\";
inline constexpr char kWizardProgram[] = "KITWRT\\KWQZ.exe";

struct LauncherSettings {
    std::string commandLine;
    /// False after an unknown switch or a word that belongs to none. The other words are still read.
    bool valid = true;
    /// The first word that made it so.
    std::string misread;
    /// As it was given; empty for the image's own scenario.
    std::string scenarioPath;
    /// The user who started the first instance.
    std::string startingUser;
    /// This is the second instance, which the first has started under another account.
    bool duplication = false;
    /// The run goes on after a reboot.
    bool continued = false;
};

/// Switches begin with "-" or "/" and are case-sensitive.
LauncherSettings ParseLauncherArgs(const std::string& commandLine);

/// What the wizard is started with on Vista.
std::string WizardParameters(const LauncherSettings& settings, const std::string& folder);
/// What the second instance is started with.
LogonCommand RelaunchCommand(const LauncherSettings& settings, const std::string& folder);

/// The account to install under, if one is asked for. A value that is missing is empty, and an account with a value
/// that cannot be unscrambled has no user.
std::optional<Credentials> LoadRunAsCredentials(const LauncherSettings& settings, const std::string& folder);

/// The scenario of the run, as the wizard finds it.
std::string RunScenarioPath(const LauncherSettings& settings, const std::string& folder);
/// A value of its [Generic] section, expanded as the wizard expands a value that decides what is done.
std::string ReadRunSetting(const LauncherSettings& settings, const std::string& folder, const char* key);

/// Whether the run's scenario asks for the image to be removed.
bool IsCleanUpWanted(const LauncherSettings& settings, const std::string& folder);

}  // namespace kw
