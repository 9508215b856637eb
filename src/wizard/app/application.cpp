#include "wizard/app/application.h"

#include <windows.h>

#include <commctrl.h>

#include <stdexcept>

#include "base/path.h"
#include "base/profile.h"
#include "common/app_context.h"
#include "common/clean_up.h"
#include "common/command_line.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/key_file.h"
#include "common/language_table.h"
#include "common/messages.h"
#include "common/os_version.h"
#include "common/run_process.h"
#include "install/bindings/model_library.h"
#include "install/bindings/spooler.h"
#include "install/description/registries.h"
#include "install/engine/install_engine.h"
#include "install/engine/install_list.h"
#include "install/scenario/reboot_actions.h"
#include "install/scenario/scenario_document.h"
#include "wizard/app/main_frame.h"
#include "wizard/app/startup_settings.h"
#include "wizard/controllers/component_step.h"
#include "wizard/controllers/printer_step.h"
#include "wizard/controllers/scenario_step.h"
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

/// A continued run goes on in the log of its first part, under that part's header and start time.
void StartLog() {
    CAppContext& context = GetAppContext();
    const bool continued = context.GetRunFlags().continued;
    const CInstallLog& log = StartInstallLog(context.GetLogAppend() || continued);
    if (continued) {
        log.WriteLogRefusal();
        context.SetRunStartTime(
            ReadProfileValue(MakeFullPath(context.GetScenarioPath()), "Generic", "Time").value_or(""));
    } else {
        log.WriteLogHeader(QuerySpoolerSnapshot);
        // Only now, past the single-instance check: a run that is still going owns its file.
        RemoveEarlierRebootActions();
    }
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
    StartLog();
    StartFirstStep();
}

void ReportAbortedStart() {
    RecordUnmadeWindow(UnmadeWindow::StartUp);
    OpenInstallLog().WriteLogPendingError(true);
}

}  // namespace

bool CKitwrightApp::InitInstance() {
    if (!InitChecks()) {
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

bool CKitwrightApp::InitChecks() {
    CAppContext& context = GetAppContext();
    if (const std::optional<ExitCode> end = LoadStartupSettings()) {
        context.SetExitCode(*end);
        return false;
    }
    // The instance that started this one under another account holds the guard until it has closed, which takes
    // it a moment. Any other holder is an install that runs, and this one must not run beside it.
    constexpr DWORD kStarterCloseMilliseconds = 5000;
    const DWORD patience = context.GetRunFlags().duplication ? kStarterCloseMilliseconds : 0;
    const std::string image = ParentFolder(context.GetProgramFolder());
    if (!ClaimSingleInstance(instanceGuard_, image, patience)) {
        // Such as a package that its runner unpacked just as another install began: it would stay behind unused. So
        // the image goes as after the other refusals, unless the install that runs uses it, or a continued run is to
        // try again.
        if (!context.GetRunFlags().continued && !IsImageInUse(image)) LaunchWipewell(WipeMode::Now);
        context.SetExitCode(ExitCode::Failed);
        return false;
    }
    const bool passed = CheckDisplayAndOs();
    if (!passed) context.SetExitCode(ExitCode::Failed);
    return passed;
}

int CKitwrightApp::ExitInstance() {
    const ExitCode code = GetAppContext().GetExitCode();
    instanceGuard_ = {};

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
