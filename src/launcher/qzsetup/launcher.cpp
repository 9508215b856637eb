#include "launcher/qzsetup/launcher.h"

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <iterator>
#include <utility>

#include "base/file.h"
#include "base/install_guard.h"
#include "base/path.h"
#include "base/process.h"
#include "base/profile.h"
#include "base/system.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/clean_up.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/language_table.h"
#include "common/messages.h"
#include "common/os_version.h"
#include "common/run_end.h"
#include "common/run_keys.h"
#include "common/run_process.h"
#include "common/string_table.h"
#include "launcher/qzsetup/relaunch.h"
#include "launcher/qzsetup/settings.h"

namespace kw {
namespace {

/// The launcher's own table has this text under another number than the wizard's.
constexpr TextId kNotAdminText{2651, IDS_INFO_NOTADMIN_STOP.name};
constexpr TextId kMisreadText{2652, "IDS_INFO_LAUNCH_SWITCH"};

/// The runner that unpacked this image makes its events before it starts the launcher, and takes the launcher's end
/// with no word from the wizard for the end of a start that has no wizard. So the launcher ends only once its wizard
/// has told whether it goes on, or has ended, however long the wizard takes to get there.
void AwaitWizardWord(const std::string& folder, HANDLE wizard) {
    const auto open = [&](GuardClaim claim) {
        return KernelHandle(
            OpenEventA(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, ClaimReportName(folder, claim).c_str()));
    };
    const KernelHandle held = open(GuardClaim::Held);
    const KernelHandle turnedAway = open(GuardClaim::TurnedAway);
    const KernelHandle refused = open(GuardClaim::Refused);
    // No runner waits, as after a reboot or for an image that was not unpacked by one.
    if (!wizard || !held || !turnedAway || !refused) return;
    const HANDLE signs[] = {held.Get(), turnedAway.Get(), refused.Get(), wizard};
    constexpr DWORD kWizardEnded = WAIT_OBJECT_0 + 3;
    // A wizard that ended without a word, as one that crashed or could not load, started nothing; the word that it
    // gives first wakes the wait before its end does.
    if (WaitForMultipleObjects(std::size(signs), signs, FALSE, INFINITE) == kWizardEnded) SetEvent(refused.Get());
}

/// Without User Account Control the wizard can change the account by itself, so it gets the command line unread.
LauncherExit HandOverToWizard(const std::string& commandLine, const std::string& folder) {
    const std::string arguments = commandLine.empty() ? "-file ..\\SCENARIO.INI" : commandLine;
    const KernelHandle wizard = StartProcess(folder + kWizardProgram, arguments, folder + kWizardFolder);
    if (!wizard) return LauncherExit::Failed;
    WaitForInputIdle(wizard.Get(), INFINITE);
    AwaitWizardWord(folder, wizard.Get());
    return LauncherExit::Done;
}

/// Through the shell, because only that can ask for the elevation that the wizard's manifest demands.
bool StartWizardFromLauncher(const LauncherSettings& settings, const std::string& folder) {
    const std::string program = folder + kWizardProgram;
    const std::string parameters = WizardParameters(settings, folder);
    SHELLEXECUTEINFOA start{
        .cbSize = sizeof start,
        // No box of the shell's own, as ShellExecuteA shows none: what a failure tells is the caller's.
        .fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI,
        .lpVerb = "open",
        .lpFile = program.c_str(),
        .lpParameters = parameters.c_str(),
        .lpDirectory = folder.c_str(),
        .nShow = SW_SHOWNORMAL};
    if (!ShellExecuteExA(&start)) return false;
    // The shell gives no process when it handed the start to a program that runs already.
    const KernelHandle wizard(start.hProcess);
    AwaitWizardWord(folder, wizard.Get());
    return true;
}

void LaunchWipewellCleanup(const LauncherSettings& settings, const std::string& folder) {
    if (IsCleanUpWanted(settings, folder))
        StartWipewell(folder + kWizardFolder + "Wipewell.exe", folder, WipeMode::Now);
}

/// A continued run speaks the language that its scenario asked for before the reboot, as the wizard does.
void ChooseDisplayLanguage(const LauncherSettings& settings, const std::string& folder) {
    const CLanguageTable& table = GetLanguageTable();
    const LANGID asked =
        settings.continued ? LOWORD(ParseHex(ReadRunSetting(settings, folder, "DisplayLanguageID"))) : 0;
    std::string language = asked ? table.LanguageNameById(asked, Languages::Supported) : "";
    if (language.empty()) language = table.GetUserLanguageName();
    GetAppContext().SetDisplayLanguage(language.empty() ? kFallbackLanguage : language);
}

/// Has `write` write to the run's log and summary, as the wizard would, in the wizard's texts.
void WriteToRunLog(const LauncherSettings& settings, const std::string& folder, const std::function<void()>& write) {
    CAppContext& context = GetAppContext();
    const std::string launcherFolder = context.GetProgramFolder();
    const std::string wizardFolder = folder + kWizardFolder;
    context.CollectEnvironment();
    context.SetRunMode(RunMode::Scenario);
    context.SetLanguageId(GetLanguageTable().LanguageIdByName(context.GetDisplayLanguage(), Languages::All));
    const std::string scenario = RunScenarioPath(settings, folder);
    const std::string logFile = ReadRunSetting(settings, folder, "LogFile");
    if (settings.continued) {
        // Without a log of its own the run logs to the default one of the account that began it, beside the copy.
        context.SetLogFile(logFile.empty() ? FolderOf(scenario) + kDefaultLogFile
                                           : MakeFullPath(logFile, wizardFolder));
        context.SetRunStartTime(ReadProfileValue(scenario, "Generic", "Time").value_or(""));
    } else {
        ChooseLogFile(logFile.empty() ? "" : MakeFullPath(logFile, wizardFolder), true);
    }
    context.SetLogSummary(IsOn(ReadRunSetting(settings, folder, "LogSummary")));
    context.SetProgramFolder(wizardFolder);
    // Whether the log has all its texts, such as the label of the error code, is told by the wizard's files.
    GetLanguageTable().MarkAvailableLanguages();
    write();
    context.SetProgramFolder(launcherFolder);
}

/// The launcher looks at no printer, so its header lists none.
SpoolerSnapshot NoSpooler() {
    return {};
}

enum class Beside { Nothing, PendingRun };

/// Ends a fresh start that installs nothing in its log and summary as the wizard ends its own: under a header, with
/// the text of `reason` and the code of the start-up. Not while an install runs, whose log it may be, nor in the log
/// of the run that waits for the next logon.
void RecordStartEnd(const LauncherSettings& settings, const std::string& folder, ExitCode code,
                    const std::function<std::string()>& reason, Beside beside = Beside::Nothing) {
    // Without the wizard's language file the log would have no texts, and the box alone tells why, as in the wizard.
    const std::string language =
        GetLanguageTable().LanguageCodeByName(GetAppContext().GetDisplayLanguage(), Languages::All);
    if (!PathExists(folder + kWizardFolder + ResourceFileName(language))) return;
    const std::optional<KernelHandle> guard = ClaimInstallGuard();
    if (!guard) return;
    WriteToRunLog(settings, folder, [&] {
        if (beside == Beside::PendingRun && !HasLogApartFromPendingRun()) return;
        // A start that installs nothing adds its record after what the log holds, which may be another PC's run.
        StartAddingInstallLog().WriteLogHeader(NoSpooler);
        // Only here the wizard's texts are found.
        GetErrorRecord().SetErrorText(reason());
        RecordContinuedRunEnd(code);
    });
}

/// What the launcher's own box tells, which needs no texts of the wizard's.
std::function<std::string()> Told(std::string text) {
    return [text = std::move(text)] { return text; };
}

/// Takes back what the wizard registered before its reboot, so that no later logon starts the run again, and ends
/// the run in its log and summary.
void EndContinuedRun(const LauncherSettings& settings, const std::string& folder, TextId question) {
    DeleteRunValue(kContinuationValue);
    DeleteAuthority();
    DeleteContinuationMark();
    WriteToRunLog(settings, folder, [&] {
        GetErrorRecord().SetErrorText(Substitute(GetMessageText(IDS_LOG_KEY_ANSWEREDNO), GetMessageText(question)));
        RecordContinuedRunEnd(ExitCode::Cancelled);
    });
}

LauncherExit InstallAsCurrentUser(const LauncherSettings& settings, const std::string& folder) {
    if (TokenHasAdministrators().value_or(false)) {
        return StartWizardFromLauncher(settings, folder) ? LauncherExit::Done : LauncherExit::Failed;
    }
    if (!settings.continued)
        RecordStartEnd(settings, folder, ExitCode::Failed, Told(GetMessageText(kNotAdminText, GetResStringKitwrt)));
    ShowAppMessage(nullptr, kNotAdminText, MB_OK | MB_ICONERROR, GetResStringKitwrt);
    // After the reboot the Run value starts for whoever logs on first. The image and the registration stay for the
    // logon of an administrator, which goes on with the run.
    if (!settings.continued) {
        LaunchWipewellCleanup(settings, folder);
    } else {
        WriteToRunLog(settings, folder,
                      [] { OpenInstallLog().WriteLogNotContinued(GetMessageText(IDS_INFO_NOTADMIN_STOP)); });
    }
    return LauncherExit::Done;
}

LauncherExit OfferCurrentUser(TextId question, const LauncherSettings& settings, const std::string& folder) {
    if (AskAppQuestion(nullptr, question, GetResStringKitwrt)) return InstallAsCurrentUser(settings, folder);
    // No ends the run for good: left registered, it would ask again at every logon, for an image that is gone. Another
    // logon may have gone on with the run while this one asked, and then the image, the log and the summary are its.
    if (settings.continued) {
        if (!IsContinuationPending(RunScenarioPath(settings, folder))) return LauncherExit::Done;
        EndContinuedRun(settings, folder, question);
    } else {
        // As the wizard ends after the same answer.
        const ExitCode code = question.name == IDS_INFO_NOUSER.name ? ExitCode::Cancelled : ExitCode::Failed;
        RecordStartEnd(settings, folder, code, [question] {
            return Substitute(GetMessageText(IDS_LOG_KEY_ANSWEREDNO), GetMessageText(question));
        });
    }
    LaunchWipewellCleanup(settings, folder);
    return LauncherExit::Done;
}

LauncherExit RunFirstInstance(LauncherSettings settings, const std::string& folder) {
    settings.startingUser = LoggedOnUserName();
    const auto account = LoadRunAsCredentials(settings, folder);
    if (!account) return InstallAsCurrentUser(settings, folder);
    if (account->user.empty()) return OfferCurrentUser(IDS_INFO_NOUSER, settings, folder);
    const auto result = RelaunchAsScenarioUser(settings, folder, *account);
    return result ? *result : OfferCurrentUser(IDS_INFO_ERR_EXEC, settings, folder);
}

LauncherExit RunSecondInstance(const LauncherSettings& settings, const std::string& folder) {
    const LauncherExit result = InstallAsCurrentUser(settings, folder);
    SignalLauncherEvent();
    return result;
}

}  // namespace

LauncherExit LauncherMain(const std::string& commandLine) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) return LauncherExit::Failed;
    if (!IsVistaClient()) return HandOverToWizard(commandLine, folder);

    const LauncherSettings settings = ParseLauncherArgs(commandLine);
    ChooseDisplayLanguage(settings, folder);
    if (!settings.valid) {
        // No run has begun, so the image stays: the scenario that would say whether to remove it may be another
        // than the one meant, and the same command may yet be typed right. For the same reason the record goes
        // where the image's own scenario says.
        const std::string text = Substitute(GetMessageText(kMisreadText, GetResStringKitwrt), settings.misread);
        if (!settings.continued) RecordStartEnd(LauncherSettings{}, folder, ExitCode::Failed, Told(text));
        ShowAppText(nullptr, text, MB_OK | MB_ICONERROR, GetResStringKitwrt);
        return LauncherExit::Failed;
    }
    // As in the wizard: only the registered continuation goes on, and any other start with the switch would write
    // into the log of a run that has ended or goes on elsewhere, or end it for good.
    if (settings.continued && !IsContinuationPending(RunScenarioPath(settings, folder))) {
        ShowAppMessage(nullptr, IDS_INFO_NOCONTINUATION, MB_OK | MB_ICONEXCLAMATION, GetResStringKitwrt);
        return LauncherExit::Failed;
    }
    // A start of another run would go on to a question about the account or to the eraser, whose No or refusal
    // removes the image, which may be the one that the waiting run goes on from. The wizard would refuse it anyway.
    if (!settings.continued && IsAnyContinuationPending()) {
        RecordStartEnd(settings, folder, ExitCode::Failed,
                       Told(GetMessageText(IDS_INFO_CONTINUATIONPENDING, GetResStringKitwrt)), Beside::PendingRun);
        ShowAppMessage(nullptr, IDS_INFO_CONTINUATIONPENDING, MB_OK | MB_ICONEXCLAMATION, GetResStringKitwrt);
        // Such as a package that its runner unpacked while the run waits: it would stay behind unused.
        if (!IsContinuationFrom(folder) && !IsImageInUse(folder)) LaunchWipewellCleanup(settings, folder);
        return LauncherExit::Failed;
    }
    return settings.duplication ? RunSecondInstance(settings, folder) : RunFirstInstance(settings, folder);
}

}  // namespace kw
