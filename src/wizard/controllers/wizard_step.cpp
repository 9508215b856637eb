#include "wizard/controllers/wizard_step.h"

#include <stdexcept>

#include "base/message_loop.h"
#include "base/profile.h"
#include "common/app_context.h"
#include "common/display_control.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/messages.h"
#include "common/run_end.h"
#include "common/run_process.h"
#include "install/description/candidates.h"
#include "install/scenario/reboot_actions.h"
#include "wizard/app/main_frame.h"
#include "wizard/app/startup_settings.h"
#include "wizard/controllers/continuation.h"
#include "wizard/installers/scenario_installer.h"
#include "wizard/pages/finish_page.h"
#include "wizard/pages/license_page.h"

namespace kw {
namespace {

/// The log's finish block and the summary record are left to the continued run.
void RebootToContinue() {
    CMainFrame& frame = GetMainFrame();
    // The user must have read the notice before the machine goes down. A box that could not be shown leaves the
    // reboot to the user, as a refused one does.
    if (ShowAppMessagePair(frame.Handle(), IDS_WARNING_REBOOT, IDS_WARNING_VISTAUAC, MB_OK | MB_ICONEXCLAMATION) !=
        IDOK) {
        return CloseMainWindow(ExitCode::RebootRequired);
    }
    if (!RebootOrAskAgain(frame.Handle())) return CloseMainWindow(ExitCode::RebootRequired);
    // The system ends the program, unless another one holds the reboot up.
    frame.AllowClose();
}

}  // namespace

void RecordUnmadeWindow(UnmadeWindow place) {
    // Without an owner, since the main window is minimised or missing.
    ShowAppMessage(nullptr, IDS_ERR_ENV, MB_OK | MB_ICONEXCLAMATION);
    GetErrorRecord().SetError(Error::Env);
    GetErrorRecord().SetErrorDetail(static_cast<int>(place), static_cast<int>(ExitCode::Failed));
    GetAppContext().SetWarningFlag();
    GetAppContext().SetExitCode(ExitCode::Aborted);
}

void MarkStartRefusal() {
    CErrorRecord& error = GetErrorRecord();
    // Such as the place where a scrambled value could not be read, which says more.
    if (error.GetErrorDetail().empty()) error.SetErrorDetail(kStartUpPlace, static_cast<int>(ExitCode::Failed));
}

void WriteRunRecord(ExitCode code) {
    CAppContext& context = GetAppContext();
    context.SetExitCode(code);
    DropUncarriedRebootActions();
    WriteRunRecords();
}

void RecordSessionEnd() {
    CAppContext& context = GetAppContext();
    if (context.IsRunEndRecorded()) return;
    const std::string reason = GetResString(IDS_LOG_KEY_SESSIONENDED);
    // A continued run that still holds its registration, such as one whose box tells why it cannot start, goes on at
    // the next logon, which writes its ending; an ending here would be a second one.
    if (context.GetRunFlags().continued && IsContinuationOfThisRun()) {
        context.SetRunEndRecorded();
        return PostponeContinuedRun(reason);
    }
    GetErrorRecord().SetErrorText(reason);
    WriteRunRecord(ExitCode::Failed);
}

CWizardStep::CWizardStep() {
    if (!Create({.title = "Kitwrt", .parent = GetAppContext().GetMainWindow()})) {
        throw std::runtime_error("no controller window");
    }
}

LRESULT CWizardStep::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KW_STEPDONE) return Window::OnMessage(message, wParam, lParam);
    if (!std::exchange(finished_, true)) FinishInstall();
    return 1;
}

bool CWizardStep::ShowLicensePage() {
    if (!CDisplayControlSettings().GetDisplaySlaDialog()) return true;
    const PageResult result = CLicensePage().Run();
    if (result == PageResult::Next) return true;
    result == PageResult::Unmade ? AbortForUnmadePage() : EndWithRecord(ExitCode::Cancelled);
    return false;
}

void CWizardStep::EndWithRecord(ExitCode code) {
    RecordEnd(code);
    CloseMainWindow(code);
}

void CWizardStep::RecordEnd(ExitCode code) {
    if (!std::exchange(finished_, true)) WriteRunRecord(code);
}

void CWizardStep::AbortForUnmadePage() {
    RecordUnmadeWindow(UnmadeWindow::Page);
    EndWithoutFinishPage();
}

void CWizardStep::EndContinuedRunAtStart(ExitCode code) {
    NoteContinuedRunEnd(code);
    EndWithoutFinishPage();
}

void CWizardStep::EndWithoutFinishPage() {
    withoutFinishPage_ = true;
    if (!std::exchange(finished_, true)) FinishInstall();
}

std::string CWizardStep::ReadCatalogSetting(const char* key) {
    return ReadProfileValue(GetAppContext().GetCatalogPath(), "Generic", key).value_or("");
}

void CWizardStep::RecordLoadError(const CIniKeyTableReader& file) {
    CErrorRecord& error = GetErrorRecord();
    // The texts put the outer quotes around their parameter.
    if (const auto& missing = file.GetMissingKey()) {
        error.SetError(Error::MustKey, missing->section + "' '" + missing->key);
    } else if (const auto& refused = file.GetRefusedValue()) {
        error.SetError(Error::FileLoad, file.GetPath() + "' '" + refused->section + "' '" + refused->key);
    } else if (error.GetErrorMessage().empty()) {
        error.SetError(Error::FileLoad, file.GetPath());
    }
}

bool CWizardStep::LoadDescription() {
    const CAppContext& context = GetAppContext();
    description_ = std::make_unique<CSetupDescription>(context.GetProgramFolder() + kDescriptionFile);
    // A missing value file is recorded as an error without failing the load.
    if (description_->IsLoadFailed() || GetErrorRecord().GetErrorNumber()) {
        RecordLoadError(*description_);
    } else {
        context.GetRunMode() == RunMode::Quick ? MarkOfferedItemsQuick() : MarkOfferedItemsCustom();
        if (ValidateInstallItems()) return true;
    }
    MarkStartRefusal();
    ShowPendingError(context.GetMainWindow());
    EndWithRecord(ExitCode::Failed);
    return false;
}

void CWizardStep::StartScenarioInstaller() {
    constexpr int kFirstBarPosition = 5;
    progressPage_ = std::make_unique<CInstallProgressPage>();
    // The install is worth more than its display, so it also runs without the page.
    if (progressPage_->Create()) progressPage_->SetProgress(kFirstBarPosition);
    PumpMessages();
    GetScenarioInstaller().Start(handle_, *progressPage_, description_.get());
}

void CWizardStep::FinishInstall() {
    CAppContext& context = GetAppContext();
    GetMainFrame().Enable();
    if (context.GetExitCode() == ExitCode::RebootRequired) {
        if (RegisterContinuation()) {
            context.SetRunEndRecorded();
            return RebootToContinue();
        }
        context.SetExitCode(ExitCode::Failed);
        context.SetWarningFlag();
    }

    const ExitCode code = context.GetExitCode();
    WriteRunRecord(code);
    // After a page that could not be made, the user would see no finish page either.
    if (withoutFinishPage_ || CFinishPage(code != ExitCode::Done).Run() != PageResult::Unmade)
        return CloseMainWindow(code);
    // The record of the install stands; the log adds why the run ended without its last page, and without what
    // that page would have started.
    RecordUnmadeWindow(UnmadeWindow::Page);
    OpenInstallLog().WriteLogPendingError(true);
    CloseMainWindow(ExitCode::Aborted);
}

}  // namespace kw
