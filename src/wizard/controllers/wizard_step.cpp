#include "wizard/controllers/wizard_step.h"

#include <stdexcept>

#include "base/message_loop.h"
#include "base/profile.h"
#include "common/app_context.h"
#include "common/display_control.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/messages.h"
#include "common/run_process.h"
#include "common/summary_log.h"
#include "install/description/candidates.h"
#include "install/scenario/reboot_actions.h"
#include "wizard/app/main_frame.h"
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
    while (!RebootSystem()) {
        if (ShowAppMessage(frame.Handle(), IDS_INFO_REBOOT_FAILED, MB_RETRYCANCEL | MB_ICONQUESTION) == IDCANCEL) {
            return CloseMainWindow(ExitCode::RebootRequired);
        }
    }
    // The system ends the program, unless another one holds the reboot up.
    frame.AllowClose();
}

/// An administrator who misses a run in the summary finds why in its log.
void WriteSummary() {
    const CSummaryLog summary;
    if (const SummaryWrite written = summary.WriteSummaryRecord(); !written)
        OpenInstallLog().WriteLogSummaryDropped(summary.GetPath(), written.error);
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
    result == PageResult::Unmade ? AbortForUnmadePage() : CloseMainWindow(ExitCode::Cancelled);
    return false;
}

void CWizardStep::AbortForUnmadePage() {
    RecordUnmadeWindow(UnmadeWindow::Page);
    pageUnmade_ = true;
    if (!std::exchange(finished_, true)) FinishInstall();
}

std::string CWizardStep::ReadCatalogSetting(const char* key) {
    return ReadProfileValue(GetAppContext().GetCatalogPath(), "Generic", key).value_or("");
}

void CWizardStep::RecordLoadError(const CIniKeyTableReader& file) {
    CErrorRecord& error = GetErrorRecord();
    if (const auto& missing = file.GetMissingKey()) {
        // The text puts the outer quotes around its parameter.
        error.SetError(Error::MustKey, missing->section + "' '" + missing->key);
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
    ShowPendingError(context.GetMainWindow());
    CloseMainWindow(ExitCode::Failed);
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
        if (RegisterContinuation()) return RebootToContinue();
        GetErrorRecord().SetError(Error::Reboot);
        context.SetExitCode(ExitCode::Failed);
        context.SetWarningFlag();
    }

    const ExitCode code = context.GetExitCode();
    DropUncarriedRebootActions();
    OpenInstallLog().WriteLogFinish();
    // Going on past a failure is the user's choice, and the record tells the administrator what it cost.
    context.SetRunSuccessful(code == ExitCode::Done && !context.HasPassedFailure());
    if (context.GetLogSummary()) WriteSummary();
    // After a page that could not be made, the user would see no finish page either.
    if (pageUnmade_ || CFinishPage(code != ExitCode::Done).Run() != PageResult::Unmade) return CloseMainWindow(code);
    // The record of the install stands; the log adds why the run ended without its last page, and without what
    // that page would have started.
    RecordUnmadeWindow(UnmadeWindow::Page);
    OpenInstallLog().WriteLogPendingError(true);
    CloseMainWindow(ExitCode::Aborted);
}

}  // namespace kw
