#include "wizard/app/startup_settings.h"

#include "base/file.h"
#include "base/process.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/ansi_text.h"
#include "common/clean_up.h"
#include "common/command_line.h"
#include "common/environment.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/language_table.h"
#include "common/messages.h"
#include "common/os_version.h"
#include "common/placeholders.h"
#include "common/run_end.h"
#include "common/run_keys.h"
#include "common/run_process.h"
#include "common/string_table.h"
#include "common/user_table.h"
#include "install/bindings/model_library.h"
#include "install/description/description_file.h"
#include "install/scenario/reboot_actions.h"
#include "wizard/controllers/continuation.h"

namespace kw {
namespace {

/// A raw value of the scenario's [Generic] section; empty when it is absent or there is no scenario. A scenario
/// named beside switches that do not fit it still says where the refusal is recorded.
std::string GenericValue(const char* key) {
    const std::string& scenario = GetAppContext().GetScenarioPath();
    if (scenario.empty()) return {};
    return ReadProfileValue(MakeFullPath(scenario), "Generic", key).value_or("");
}

bool Fail(Error error, std::string_view parameter = "", TextSource source = TextSource::LanguageFile) {
    GetErrorRecord().SetError(error, parameter, source);
    return false;
}

bool RequireProgramFile(const std::string& name, TextSource source = TextSource::LanguageFile) {
    const std::string path = GetAppContext().GetProgramFolder() + name;
    return PathExists(path) || Fail(Error::FileLoad, path, source);
}

LANGID ParseLanguageId(std::string_view hexadecimal) {
    return LOWORD(ParseHex(hexadecimal));
}

void ApplyCommandLine() {
    CWizardCommandLineInfo& line = GetCommandLineInfo();
    line.Parse(ProgramArguments());
    CAppContext& context = GetAppContext();
    context.SetLanguageId(ParseLanguageId(line.GetDisplayArgument()));
    context.SetScenarioPath(line.GetFileArgument());
    context.SetDriverKind(line.GetKindArgument());
    const RunMode byFile = line.GetFileArgument().empty() ? RunMode::Component : RunMode::Scenario;
    context.SetRunMode(line.IsQuickSwitch() ? RunMode::Quick : byFile);
    context.SetSkipFlag(line.IsSkipSwitch());
    context.SetRunFlags({.duplication = line.IsDuplicationSwitch(), .continued = line.IsContinueSwitch()});
}

void LoadDescriptionLanguages() {
    const std::string description = GetAppContext().GetProgramFolder() + kDescriptionFile;
    const std::string fallback =
        ReadProfileValue(description, "SetupScript", "DefaultLanguage").value_or(kFallbackLanguage);
    const std::string supported = ReadProfileValue(description, "SetupScript", "SupportLanguage").value_or(fallback);
    GetLanguageTable().SetDefaultLanguage(fallback);
    GetLanguageTable().MarkSupportedLanguages(supported + "," + fallback);
}

void LoadDisplayLanguageSetting() {
    const LANGID wanted = ParseLanguageId(ExpandPlaceholders(GenericValue("DisplayLanguageID")));
    GetAppContext().SetLanguageId(GetLanguageTable().CheckAvailableLanguageId(wanted));
}

std::string ChooseDisplayLanguage() {
    const CLanguageTable& table = GetLanguageTable();
    const LANGID user = table.GetUserLanguageId();
    for (const LANGID id : {GetAppContext().GetLanguageId(),
                            GetAppContext().IsScenarioRun() ? table.CheckAvailableLanguageId(user) : user}) {
        std::string name = table.LanguageNameById(id, Languages::Supported);
        if (!name.empty()) return name;
    }
    return table.GetDefaultLanguage();
}

/// Adds what setup programs left to be done after the reboot to the scenario that is being continued.
bool TakeOverRebootActions() {
    const std::string actions = RebootActionPath();
    const std::string scenario = MakeFullPath(GetAppContext().GetScenarioPath());
    // A scenario that is gone must not be made anew out of the actions alone; it is reported later.
    if (!PathExists(actions) || !IsFile(scenario)) return true;
    if (!CRebootActionList(actions).WriteRunOnceItems(scenario)) return Fail(Error::FileLoad, scenario);
    RemoveEntry(actions);
    return true;
}

void LoadUserTableSetting() {
    const std::string path = ExpandPlaceholders(GenericValue("UserTableCSV"));
    if (!path.empty()) GetAppContext().SetUserTableCsvPath(MakeFullPath(path));
}

/// The scenario's log file, made absolute; empty when it names none.
std::string LogFileSetting() {
    const std::string written = GenericValue("LogFile");
    // A continuation copy holds the path that the run before the reboot wrote to. A value of the user table can
    // give that path a "%" or "$" of its own, which is no placeholder.
    const std::string wanted =
        GetAppContext().GetRunFlags().continued ? written : ExpandPlaceholdersAndVariables(written);
    return wanted.empty() ? "" : MakeFullPath(wanted);
}

void LoadRunSettings() {
    CAppContext& context = GetAppContext();
    const auto isOn = [](const char* key) { return IsOn(ExpandPlaceholdersAndVariables(GenericValue(key))); };
    context.SetLogAppend(isOn("LogAppend"));
    context.SetLogSummary(isOn("LogSummary"));
    context.SetScenarioFileVersion(ExpandPlaceholders(GenericValue("FileVersion")));
    context.SetWipewell(isOn("Wipewell"));
}

bool CheckSwitches() {
    const CWizardCommandLineInfo& line = GetCommandLineInfo();
    const bool fitsQuick = !line.GetKindArgument().empty() && !line.IsSkipSwitch() && line.GetFileArgument().empty();
    return !line.IsQuickSwitch() || fitsQuick || Fail(Error::ParamSwitch);
}

bool CheckScenarioEncoding() {
    return !GetAppContext().IsScenarioRun() || RequireAnsiText(MakeFullPath(GetAppContext().GetScenarioPath()));
}

bool CheckScenarioOrDescription() {
    if (!GetAppContext().IsScenarioRun()) {
        return RequireProgramFile(kDescriptionFile) &&
               RequireAnsiText(GetAppContext().GetProgramFolder() + kDescriptionFile);
    }
    const CAppContext& context = GetAppContext();
    // The setup programs inherit this folder, and a scenario's relative arguments rely on it.
    SetCurrentDirectoryA(context.GetProgramFolder().c_str());
    return PathExists(MakeFullPath(context.GetScenarioPath())) || Fail(Error::ParamFile, context.GetScenarioPath());
}

bool CheckDisplayArgument() {
    const std::string& word = GetCommandLineInfo().GetDisplayArgument();
    const LANGID id = ParseLanguageId(word);
    const bool isSupported = !GetLanguageTable().LanguageNameById(id, Languages::Supported).empty();
    return word.empty() || isSupported || Fail(Error::ParamDisplay, Format("%x", id));
}

bool CheckProgramFiles() {
    if (!RequireProgramFile(kPortLibraryFile)) return false;
    return GetAppContext().IsScenarioRun() ||
           (RequireProgramFile(kModelLibraryFile) && RequireProgramFile(kModelTableFile) &&
            RequireAnsiText(GetAppContext().GetProgramFolder() + kModelTableFile) &&
            RequireProgramFile(HintFileName(GetAppContext().GetLanguageCode())));
}

void LoadSettings() {
    CAppContext& context = GetAppContext();
    LoadUserTableSetting();
    const std::string logFile = LogFileSetting();
    context.SetLanguageId(GetLanguageTable().LanguageIdByName(context.GetDisplayLanguage(), Languages::All));
    LoadRunSettings();
    const bool continued = context.GetRunFlags().continued;
    // Whether the earlier log is kept decides whether a read-only one is in the way. The test of the file makes it,
    // and without the language file, which holds the log's texts, a fresh run writes no line to it. A continued one
    // notes in its log that it waits.
    const bool hasLogTexts = continued || HasLanguageFile();
    ChooseLogFile(hasLogTexts ? logFile : "", context.GetLogAppend() || continued);
    // A continued run goes on in the log of its first part, under that part's header and start time.
    if (continued) context.SetRunStartTime(GenericValue("Time"));
}

bool CheckSettings() {
    const CAppContext& context = GetAppContext();
    // The language file comes first, because without it no other error has a text.
    // The scenario's values choose the user table, which is checked once this instance may write the log.
    return RequireProgramFile(ResourceFileName(context.GetLanguageCode()), TextSource::OwnTable) &&
           CheckScenarioEncoding() && CheckSwitches() && CheckScenarioOrDescription() && CheckDisplayArgument() &&
           CheckProgramFiles();
}

/// Nothing is to start the run again, and the image goes as after any other refusal, when the scenario asks for that.
void EndContinuedRunForGood(ExitCode code) {
    RemoveContinuation();
    RecordContinuedRunEnd(code);
    LaunchWipewell(WipeMode::Now);
}

/// After a No to the stored account.
void EndContinuedRun() {
    // Another start of the run may have gone on with it while this one asked, and then the image, the log and the
    // summary are that start's. The answer ends this start alone, and tells the user nothing new.
    if (!IsContinuationOfThisRun()) return GetErrorRecord().ClearErrorMessage();
    EndContinuedRunForGood(ExitCode::Cancelled);
}

/// A copy that is gone, such as one in a temporary folder that was cleaned, will not come back, and a run that waited
/// for it would ask at every logon and keep its registration for good. Deleting the copy is also how an administrator
/// gives up a run that waits. A copy that this user cannot reach, such as one in the stored account's temporary folder
/// on XP, is no reason to end the run: the stored account may reach it.
std::optional<ExitCode> EndRunWithoutCopy() {
    const std::string copy = MakeFullPath(GetAppContext().GetScenarioPath());
    if (QueryPresence(copy) != FilePresence::Missing) return {};
    GetErrorRecord().SetError(Error::ParamFile, GetAppContext().GetScenarioPath());
    EndContinuedRunForGood(ExitCode::Failed);
    return ExitCode::Failed;
}

/// The first steps of a run that goes on after a reboot.
std::optional<ExitCode> Resume() {
    if (!TakeOverRebootActions()) {
        PostponeContinuedRun(GetErrorRecord().GetErrorMessage());
        return ExitCode::Failed;
    }
    const bool mayRelaunch = GetAppContext().IsScenarioRun() && GetOsVersionInfo().GetOsKind() == OsKind::Win2k &&
                             !GetAppContext().GetRunFlags().duplication;
    const std::optional<Credentials> account = mayRelaunch ? ReadStoredAccount() : std::nullopt;
    if (!account) return {};
    switch (RelaunchAs(*account)) {
        case Relaunch::Started: return ExitCode::Done;
        case Relaunch::Declined: return ExitCode::Cancelled;
        default: return {};
    }
}

}  // namespace

bool IsContinuationOfThisRun() {
    const CAppContext& context = GetAppContext();
    return context.IsScenarioRun() && IsContinuationPending(MakeFullPath(context.GetScenarioPath()));
}

bool HasLanguageFile() {
    return PathExists(GetAppContext().GetProgramFolder() + ResourceFileName(GetAppContext().GetLanguageCode()));
}

bool CheckUserTable() {
    const std::string& path = GetAppContext().GetUserTableCsvPath();
    if (path.empty()) return true;
    if (!RequireAnsiText(path)) return false;
    switch (GetUserTable().FindUserTableMatch()) {
        case UserTableMatch::FileMissing: return Fail(Error::NoUserTableCsv);
        case UserTableMatch::None: return Fail(Error::UnavailableValue);
        default: return true;
    }
}

std::optional<ExitCode> LoadStartupSettings() {
    CAppContext& context = GetAppContext();
    ApplyCommandLine();
    context.CollectEnvironment();
    context.IsScenarioRun() ? LoadDisplayLanguageSetting() : LoadDescriptionLanguages();
    context.SetDisplayLanguage(ChooseDisplayLanguage());

    const bool continued = context.GetRunFlags().continued;
    if (continued && !IsContinuationOfThisRun()) {
        ShowAppMessage(nullptr, IDS_INFO_NOCONTINUATION, MB_OK | MB_ICONEXCLAMATION);
        return ExitCode::Failed;
    }
    LoadSettings();
    if (continued) {
        if (const std::optional<ExitCode> end = EndRunWithoutCopy()) return end;
        // Windows has removed the RunOnce value as it started this process. Any question below may stay open until
        // the user logs off or the power goes, and the run would then never go on, while its stored account and
        // grants stayed. An answer that ends the run for good takes it back again; when it cannot be registered, the
        // run goes on as it would have without this.
        static_cast<void>(RegisterContinuationAgain(MakeFullPath(context.GetScenarioPath())));
        const std::optional<ExitCode> end = Resume();
        // A No ends the run for good. Otherwise the registration stays until the run has really started, by the
        // scenario's controller, here or in the instance under the stored account.
        if (end == ExitCode::Cancelled) EndContinuedRun();
        if (end) return end;
    }
    if (CheckSettings()) return {};
    if (continued) PostponeContinuedRun(GetErrorRecord().GetErrorMessage());
    return ExitCode::Failed;
}

void PostponeContinuedRun(const std::string& reason) {
    const std::string copy = MakeFullPath(GetAppContext().GetScenarioPath());
    // Taken back meanwhile by the run that goes on, whose log this is.
    if (!IsContinuationPending(copy)) return;
    if (RegisterContinuationAgain(copy)) return OpenInstallLog().WriteLogNotContinued(reason);
    // Nothing would start it again.
    if (GetErrorRecord().GetErrorMessage().empty()) GetErrorRecord().SetErrorText(reason);
    EndContinuedRunForGood(ExitCode::Failed);
}

}  // namespace kw
