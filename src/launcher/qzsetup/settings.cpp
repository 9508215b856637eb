#include "launcher/qzsetup/settings.h"

#include <utility>

#include "base/path.h"
#include "base/process.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/credentials/scrambler.h"
#include "common/placeholders.h"
#include "common/run_keys.h"
#include "common/run_process.h"

namespace kw {
namespace {

std::string OwnScenario(const std::string& folder) {
    return folder + "Scenario.ini";
}

std::string ScenarioOfRun(const LauncherSettings& settings, const std::string& folder) {
    return settings.scenarioPath.empty() ? OwnScenario(folder) : settings.scenarioPath;
}

std::string DuplicationSwitch(const LauncherSettings& settings) {
    return " -duplication" + (settings.startingUser.empty() ? "" : " " + QuoteArgument(settings.startingUser));
}

std::string ReadGeneric(const std::string& scenario, const char* key) {
    return ReadProfileValue(scenario, "Generic", key).value_or("");
}

/// A value that decides, as the wizard takes it: with its placeholders and the names of the scenario's user table
/// replaced, whose path is relative to the wizard's folder.
std::string ReadDecidingGeneric(const std::string& scenario, const std::string& folder, const char* key) {
    const std::string value = ReadGeneric(scenario, key);
    if (!Contains(value, "%") && !Contains(value, "$")) return value;
    // The machine's names and addresses fill the placeholders and choose the row of the user table.
    static bool collected = false;
    if (!std::exchange(collected, true)) GetAppContext().CollectEnvironment();
    const std::string table = ExpandPlaceholders(ReadGeneric(scenario, "UserTableCSV"));
    GetAppContext().SetUserTableCsvPath(table.empty() ? "" : MakeFullPath(table, folder + kWizardFolder));
    return ExpandPlaceholdersAndVariables(value);
}

AuthorityRecord ReadScenarioAuthority(const std::string& scenario, const std::string& folder) {
    return {ReadDecidingGeneric(scenario, folder, "AnotherAuthority"), ReadGeneric(scenario, "Domain"),
            ReadGeneric(scenario, "Username"), ReadGeneric(scenario, "Password")};
}

/// An empty text stays empty; nothing when the text cannot be unscrambled.
std::optional<std::string> DecodeCredential(const std::string& scrambled) {
    std::string plain;
    if (!scrambled.empty() && FAILED(UnscrambleText(scrambled, plain))) return {};
    return plain;
}

}  // namespace

LauncherSettings ParseLauncherArgs(const std::string& commandLine) {
    LauncherSettings settings{commandLine};
    const auto refuse = [&](const std::string& word) {
        if (settings.valid) settings.misread = word;
        settings.valid = false;
    };
    std::string* nextValue = nullptr;
    // Without its path the switch would install the image's own scenario, which the command did not name.
    std::string fileSwitch;
    for (const std::string& word : SplitArguments(commandLine)) {
        std::string* value = std::exchange(nextValue, nullptr);
        const bool isSwitch = word.starts_with('-') || word.starts_with('/');
        const std::string name = isSwitch ? word.substr(1) : "";
        if (value == &settings.scenarioPath && (isSwitch || word.empty())) refuse(fileSwitch);
        if (name == "file") {
            nextValue = &settings.scenarioPath;
            fileSwitch = word;
        } else if (name == "duplication") {
            settings.duplication = true;
            nextValue = &settings.startingUser;
        } else if (name == "continue") {
            settings.continued = true;
        } else if (!isSwitch && value && value->empty()) {
            *value = word;
        } else {
            refuse(word);
        }
    }
    if (nextValue == &settings.scenarioPath) refuse(fileSwitch);
    return settings;
}

std::string WizardParameters(const LauncherSettings& settings, const std::string& folder) {
    return Quote(kWizardProgram) + " -file " + QuoteArgument(ScenarioOfRun(settings, folder)) +
           DuplicationSwitch(settings) + (settings.continued ? " -continue" : "");
}

LogonCommand RelaunchCommand(const LauncherSettings& settings, const std::string& folder) {
    const std::string program = folder + "QZSetup.exe";
    return {program, Quote(program) + " " + settings.commandLine + DuplicationSwitch(settings), folder};
}

std::optional<Credentials> LoadRunAsCredentials(const LauncherSettings& settings, const std::string& folder) {
    const AuthorityRecord record =
        settings.continued ? ReadAuthority() : ReadScenarioAuthority(OwnScenario(folder), folder);
    if (!IsOn(record.anotherAuthority)) return {};
    const auto user = DecodeCredential(record.username), domain = DecodeCredential(record.domain),
               password = DecodeCredential(record.password);
    // A logon with a part missing would fail, and count towards the lockout of the account: one that cannot be
    // unscrambled has no user, and the user is asked as when none is given.
    if (!user || !domain || !password) return Credentials{};
    return Credentials{*user, *domain, *password};
}

std::string RunScenarioPath(const LauncherSettings& settings, const std::string& folder) {
    // The wizard takes a relative path from its own folder, and both must mean the same file.
    return MakeFullPath(ScenarioOfRun(settings, folder), folder + kWizardFolder);
}

std::string ReadRunSetting(const LauncherSettings& settings, const std::string& folder, const char* key) {
    return ReadDecidingGeneric(RunScenarioPath(settings, folder), folder, key);
}

bool IsCleanUpWanted(const LauncherSettings& settings, const std::string& folder) {
    return IsOn(ReadRunSetting(settings, folder, "Wipewell"));
}

}  // namespace kw
