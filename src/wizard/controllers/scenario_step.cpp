#include "wizard/controllers/scenario_step.h"

#include "base/singleton.h"
#include "common/clean_up.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/messages.h"
#include "common/os_version.h"
#include "common/run_end.h"
#include "common/run_process.h"
#include "install/scenario/scenario_document.h"
#include "wizard/app/application.h"
#include "wizard/app/main_frame.h"
#include "wizard/controllers/continuation.h"

namespace kw {

namespace {

/// A continued run keeps its registration through the checks of the start-up, so that the next logon tries again
/// when one of them fails. It is taken back here, where this process either installs or ends the run for good.
void EndContinuation() {
    if (GetAppContext().GetRunFlags().continued) RemoveContinuation();
}

}  // namespace

void CScenarioStep::Start() {
    for (const auto check : {LoadScenario, SwitchAccount}) {
        if (const std::optional<ExitCode> end = check()) return EndAtStart(*end);
    }
    if (!GetAppContext().GetUserIsAdmin()) return RefuseUserWithoutRights();
    EndContinuation();
    GetAppContext().SetAgreeSla(ReadCatalogSetting("AgreeSLA"));
    Post(WM_KW_SCENARIORUN);
}

void CScenarioStep::EndAtStart(ExitCode end) {
    // Done means that an instance under the other account has taken over, and it needs the image and the
    // registration, and it writes the run's record.
    if (end == ExitCode::Done) return CloseMainWindow(end);
    EndContinuation();
    LaunchWipewell(WipeMode::Now);
    // The first part of a continued run has a log and perhaps a summary line, which must not end without this.
    if (GetAppContext().GetRunFlags().continued) return EndContinuedRunAtStart(end);
    // The finish block of a cancelled run names no error, and would not tell which answer ended it.
    if (end == ExitCode::Cancelled) OpenInstallLog().WriteLogPendingError(true);
    EndWithRecord(end);
}

void CScenarioStep::RefuseUserWithoutRights() {
    const HWND owner = GetAppContext().GetMainWindow();
    // The box is the refusal's own, and the log tells the same text as the run's error.
    GetErrorRecord().SetErrorText(GetMessageText(IDS_INFO_NOTADMIN_STOP));
    MarkStartRefusal();
    // A continued run tells it while its registration stands, so that a logoff at the box loses nothing.
    if (GetAppContext().GetRunFlags().continued) {
        ShowAppMessage(owner, IDS_INFO_NOTADMIN_STOP, MB_OK | MB_ICONHAND);
        return EndAtStart(ExitCode::Failed);
    }
    // A fresh start installs nothing, and holds the install guard only while it writes its record: a run that starts
    // while the box is open, such as the continuation of one that waited for this logon, must not be put off by it.
    LaunchWipewell(WipeMode::Now);
    RecordEnd(ExitCode::Failed);
    LetGoOfInstallGuard();
    ShowAppMessage(owner, IDS_INFO_NOTADMIN_STOP, MB_OK | MB_ICONHAND);
    EndWithRecord(ExitCode::Failed);
}

std::optional<ExitCode> CScenarioStep::LoadScenario() {
    const CScenarioDocument& scenario = GetScenario(MakeFullPath(GetAppContext().GetScenarioPath()));
    if (!scenario.IsLoadFailed()) return {};
    RecordLoadError(scenario);
    MarkStartRefusal();
    ShowPendingError(GetAppContext().GetMainWindow());
    return ExitCode::Failed;
}

std::optional<ExitCode> CScenarioStep::SwitchAccount() {
    const CAppContext& context = GetAppContext();
    // The start-up of a continued run may have been refused the stored account already, and the user's answer holds.
    if (GetOsVersionInfo().GetOsKind() != OsKind::Win2k || context.GetRunFlags().duplication ||
        !context.IsAnotherAuthority() || context.KeepsCurrentAccount()) {
        return {};
    }
    if (context.GetAuthority().user.empty()) {
        if (AskAppQuestion(context.GetMainWindow(), IDS_INFO_NOUSER)) return {};
        NoteAnsweredNo(IDS_INFO_NOUSER);
        GetErrorRecord().SetErrorDetail(kStartUpPlace, static_cast<int>(ExitCode::Cancelled));
        return ExitCode::Cancelled;
    }
    switch (RelaunchAs(context.GetAuthority())) {
        case Relaunch::Started: return ExitCode::Done;
        case Relaunch::Declined: MarkStartRefusal(); return ExitCode::Failed;
        default: return {};
    }
}

LRESULT CScenarioStep::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KW_SCENARIORUN) return CWizardStep::OnMessage(message, wParam, lParam);
    OnScenarioRun();
    return 1;
}

void CScenarioStep::OnScenarioRun() {
    CAppContext& context = GetAppContext();
    // Whatever account or launcher it comes through, a continued run was agreed to before the reboot, and a Cancel
    // here would lose what remains.
    const bool agreedBeforeReboot = context.GetRunFlags().continued;
    context.ReadSilentInstallSettings();
    // Only once, since a second move can change the order again, and the licence page lists the items in it.
    GetInstallList().MoveDependentInstallItemsLast();
    if (agreedBeforeReboot || ShowLicensePage()) StartScenarioInstaller();
}

CScenarioStep& GetScenarioStep() {
    return Singleton<CScenarioStep>::Get();
}

void ReleaseScenarioStep() {
    Singleton<CScenarioStep>::Release();
}

}  // namespace kw
