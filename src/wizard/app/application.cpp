#include "wizard/app/application.h"

#include <windows.h>

#include <commctrl.h>

#include <stdexcept>

#include "base/install_guard.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/clean_up.h"
#include "common/command_line.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/key_file.h"
#include "common/language_table.h"
#include "common/messages.h"
#include "common/os_version.h"
#include "common/run_end.h"
#include "common/run_keys.h"
#include "common/run_process.h"
#include "install/bindings/model_library.h"
#include "install/bindings/spooler.h"
#include "install/description/registries.h"
#include "install/engine/install_engine.h"
#include "install/engine/install_list.h"
#include "install/scenario/reboot_actions.h"
#include "install/scenario/records.h"
#include "install/scenario/scenario_document.h"
#include "wizard/app/main_frame.h"
#include "wizard/app/startup_settings.h"
#include "wizard/controllers/component_step.h"
#include "wizard/controllers/continuation.h"
#include "wizard/controllers/printer_step.h"
#include "wizard/controllers/scenario_step.h"
#include "wizard/controllers/wizard_step.h"
#include "wizard/installers/component_installer.h"
#include "wizard/installers/scenario_installer.h"

namespace kw {
namespace {

bool CheckDisplayAndOs() {
    if (GetSystemMetrics(SM_CXSCREEN) < 640 || GetSystemMetrics(SM_CYSCREEN) < 480) {
        GetErrorRecord().SetError(Error::Vga);
        return false;
    }
    if (GetOsVersionInfo().GetOsKind() == OsKind::Unsupported) {
        GetErrorRecord().SetError(Error::Os);
        return false;
    }
    return true;
}

/// The guard of the application, while it runs, for `LetGoOfInstallGuard`.
InstanceGuard* runningGuard = nullptr;

enum class EarlierActions { Remove, Keep };

void BeginRunInLog(const CInstallLog& log, EarlierActions earlier) {
    log.WriteLogHeader(QuerySpoolerSnapshot);
    // Only now, past the single-instance check: a run that is still going owns its file.
    if (earlier == EarlierActions::Remove) RemoveEarlierRebootActions();
}

/// A continued run goes on in the log of its first part, under that part's header.
void StartLog() {
    CAppContext& context = GetAppContext();
    const bool continued = context.GetRunFlags().continued;
    const CInstallLog& log = StartInstallLog(context.GetLogAppend() || continued);
    continued ? log.WriteLogRefusal() : BeginRunInLog(log, EarlierActions::Remove);
}

/// A start that installs nothing adds its header and record after what the log holds and never shortens it.
void StartRefusedLog(EarlierActions earlier) {
    CAppContext& context = GetAppContext();
    // The log was chosen for a run that removes the earlier one, and a read-only one would then be removed too; kept,
    // it takes no line, and the record goes where the choice of a run that keeps its log puts it.
    if (!context.GetLogAppend()) ChooseLogFile(std::string(context.GetLogFile()), true);
    BeginRunInLog(StartAddingInstallLog(), earlier);
}

void StartFirstStep() {
    switch (GetAppContext().GetRunMode()) {
        case RunMode::Quick: return GetPrinterStep().Start();
        case RunMode::Component:
            return (GetAppContext().GetSkipFlag() ? GetAutoComponentStep() : GetComponentStep()).Start();
        case RunMode::Scenario: return GetScenarioStep().Start();
    }
}

void StartRun() {
    InitCommonControls();
    CMainFrame& frame = GetMainFrame();
    if (!frame.LoadFrame()) throw std::runtime_error("no main window");
    CAppContext& context = GetAppContext();
    context.SetMainWindow(frame.Handle());
    context.SetEngineWindow(frame.Handle());
    context.SetEngineMessage(WM_KW_ITEMDONE);
    // However the scenario's run goes on, a user who is not an administrator installs nothing in this process: the
    // run is refused, declined, or moves to another account, whose instance begins its own log.
    const bool installsNothing =
        context.IsScenarioRun() && !context.GetUserIsAdmin() && !context.GetRunFlags().continued;
    installsNothing ? StartRefusedLog(EarlierActions::Remove) : StartLog();
    // Past the checks, which make sure that no run waits, and holding the guard, so that none registers meanwhile.
    if (!context.GetRunFlags().continued) TakeBackEndedContinuation();
    StartFirstStep();
}

void ReportAbortedStart() {
    RecordUnmadeWindow(UnmadeWindow::StartUp);
    OpenInstallLog().WriteLogPendingError(true);
}

/// This run holds the log, and it adds to it why it ends.
void RecordRefusedStart() {
    StartRefusedLog(EarlierActions::Remove);
    MarkStartRefusal();
    WriteRunRecord(ExitCode::Failed);
}

/// The run that waits for the next logon left its actions for after the reboot in the one action file, which its
/// continuation takes over; this run has none of its own there.
void RecordStartBesidePendingRun() {
    StartRefusedLog(EarlierActions::Keep);
    MarkStartRefusal();
    GetAppContext().SetExitCode(ExitCode::Failed);
    WriteRunRecords();
}

}  // namespace

void LetGoOfInstallGuard() {
    if (runningGuard) runningGuard->install.Reset();
}

bool CKitwrightApp::InitInstance() {
    runningGuard = &instanceGuard_;
    const StartCheck check = InitChecks();
    // Told only now that the start's fate is known: holding the guard, a start may still be refused, such as one
    // beside a run that waits for the next logon, and a runner that took it for started would log a package that
    // installs nothing as started. Told before any box, which may wait for the user for long.
    // Only a start that another install or a waiting run turned away may go on at a later logon.
    const GuardClaim claim = check == StartCheck::Passed ? GuardClaim::Held
                             : turnedAway_               ? GuardClaim::TurnedAway
                                                         : GuardClaim::Refused;
    ReportClaim(ParentFolder(GetAppContext().GetProgramFolder()), claim);
    if (check == StartCheck::RefusedWithRecord) RecordRefusedStart();
    if (check == StartCheck::RefusedBesidePendingRun) RecordStartBesidePendingRun();
    if (check != StartCheck::Passed) {
        // Its record stands and it installs nothing: a run that starts while the box waits for the user, such as the
        // continuation of one that waited for this logon, must not be put off by it.
        instanceGuard_ = {};
        ShowPendingError(nullptr);
        return false;
    }
    try {
        StartRun();
        return true;
    } catch (...) {
        ReportAbortedStart();
        return false;
    }
}

CKitwrightApp::StartCheck CKitwrightApp::InitChecks() {
    CAppContext& context = GetAppContext();
    const std::optional<ExitCode> end = LoadStartupSettings();
    // A continued run keeps its registration, so that the next logon tries again, and begins no log of its own.
    const bool mayRecord = !context.GetRunFlags().continued;
    if (end && !(mayRecord && HasLanguageFile())) {
        context.SetExitCode(*end);
        return StartCheck::Refused;
    }
    // The instance that started this one under another account holds the guard until it has closed, which takes
    // it a moment. Any other holder is an install that runs, and this one must not run beside it. A run that is
    // refused takes the guard too, before it writes a line, since its log may be the one of the install that runs;
    // that install stays where it is, behind the box that tells why this run ends.
    constexpr DWORD kStarterCloseMilliseconds = 5000;
    const DWORD patience = context.GetRunFlags().duplication ? kStarterCloseMilliseconds : 0;
    const std::string image = ParentFolder(context.GetProgramFolder());
    const OtherInstance other = end ? OtherInstance::LeaveAlone : OtherInstance::BringToFront;
    const bool alone = ClaimSingleInstance(instanceGuard_, image, patience, other);
    // A run that reboots writes its copy, start value and mark where those of the run that waits are, which would
    // then never go on. Asked only now that this run holds the guard, so that no install that runs meanwhile can
    // take the registration back or make it.
    const bool runWaits = mayRecord && IsAnyContinuationPending();
    // Such as a package that its runner unpacked just as another install began, or while another run waits for the
    // next logon: it would stay behind unused. So the image goes as after the other refusals, unless the install that
    // runs uses it, a continued run is to try again, or the run that waits goes on from it.
    const bool turnedAway = !end && mayRecord && (!alone || runWaits);
    turnedAway_ = turnedAway;
    // Holding the guard, this run is the only one that marks its image as in use.
    const bool imageUsed = (!alone && IsImageInUse(image)) || (runWaits && IsContinuationFrom(image));
    if (turnedAway && !imageUsed) LaunchWipewell(WipeMode::Now);
    // Asked again now that no other start can go on meanwhile: one may have done so while this one asked about the
    // account, and the rest of the run would be installed twice.
    if (alone && !end && context.GetRunFlags().continued && !IsContinuationOfThisRun()) {
        instanceGuard_ = {};
        ShowAppMessage(nullptr, IDS_INFO_NOCONTINUATION, MB_OK | MB_ICONEXCLAMATION);
        context.SetExitCode(ExitCode::Failed);
        return StartCheck::Refused;
    }
    // Any other refusal of the start is recorded in the same way, since its record would take those files too.
    if (alone && runWaits) {
        if (!end) GetErrorRecord().SetErrorText(GetMessageText(IDS_INFO_CONTINUATIONPENDING));
        context.SetExitCode(ExitCode::Failed);
        return HasLogApartFromPendingRun() ? StartCheck::RefusedBesidePendingRun : StartCheck::Refused;
    }
    if (alone && !end && CheckDisplayAndOs() && CheckUserTable()) return StartCheck::Passed;
    context.SetExitCode(ExitCode::Failed);
    if (!mayRecord) {
        PostponeContinuedRun(alone ? GetErrorRecord().GetErrorMessage() : GetMessageText(IDS_LOG_KEY_OTHERINSTALL));
        return StartCheck::Refused;
    }
    return alone ? StartCheck::RefusedWithRecord : StartCheck::Refused;
}

int CKitwrightApp::ExitInstance() {
    const ExitCode code = GetAppContext().GetExitCode();
    instanceGuard_ = {};
    runningGuard = nullptr;

    // The windows go first, while everything that they may still look at is there.
    ReleaseScenarioInstaller();
    ReleaseComponentInstaller();
    ReleaseScenarioStep();
    ReleasePrinterStep();
    ReleaseComponentStep();
    ReleaseMainFrame();

    ReleaseScenario();
    ReleaseModelInfoLibrary();
    ReleaseFoundDeviceRegistry();
    ReleasePrinterRegistry();
    ReleaseInstallList();
    CloseInstallLog();
    ReleaseErrorRecord();
    ReleaseIrcFile();
    ReleaseLanguageTable();
    ReleaseOsVersionInfo();
    ReleaseCommandLineInfo();
    ReleaseAppContext();
    return static_cast<int>(code);
}

}  // namespace kw
