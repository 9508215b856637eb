#include "wizard/installers/component_installer.h"

#include "base/singleton.h"
#include "common/error_record.h"
#include "install/scenario/scenario_document.h"
#include "install/scenario/scenario_writer.h"
#include "wizard/app/main_frame.h"
#include "wizard/controllers/wizard_step.h"

namespace kw {
namespace {

enum class Pass { Components, InputFile, DriverInstaller, OneInstall, Count };

Pass ComponentPassOf(const InstallItem& item) {
    if (ItemNeedsInputFile(item)) return Pass::DriverInstaller;
    return ItemIsOrdinary(item) ? Pass::Components : Pass::OneInstall;
}

/// The driver installer has installed all the ticked drivers in one run.
void MarkDriversInstalled() {
    for (InstallItem& item : GetInstallList()) {
        if (!item.checked || !ItemNeedsInputFile(item)) continue;
        item.runMark = true;
        OpenInstallLog().WriteLogItemComplete(ToLoggedItem(item));
    }
}

}  // namespace

CComponentInstaller::CComponentInstaller() : CInstallEngine(GetInstallList(), static_cast<int>(Pass::Count)) {}

void CComponentInstaller::Start(HWND owner, const CSetupDescription& description) {
    description_ = &description;
    GetMainFrame().Enable(false);
    StartEngine(owner);
}

bool CComponentInstaller::BeginItem(InstallItem* item, int passNumber) {
    if (!item || !item->IsPending()) return false;
    const auto pass = static_cast<Pass>(passNumber);
    const Pass ownPass = ComponentPassOf(*item);
    if (pass == Pass::InputFile && ownPass == Pass::DriverInstaller) WriteInputFile();
    if (pass != ownPass) return false;

    description_->ResolveItem(*item);
    const std::string command = item->resolved.setup + " " + item->resolved.interactive;
    OpenInstallLog().WriteLogSetupCommand(item->resolved.componentName, command);
    // A component that is installed alone takes over from the wizard, which ends its run once the component has
    // started. Such a program may wait for the wizard to close, and a wizard that waited for it would never close.
    SetSetupCommand(command, pass == Pass::OneInstall ? Completion::NotAwaited : Completion::Reported);
    return true;
}

void CComponentInstaller::WriteInputFile() {
    ScenarioRecords& records = GetScenario().Records();
    ResetGenericFromContext(records);
    if (const WrittenFile input = WriteComponentInputFile(records); !input) {
        GetErrorRecord().SetError(Error::FileLoad, input.Describe(GetAppContext().GetInputFile()));
        GetAppContext().SetExitCode(ExitCode::Failed);
        Stop();
    }
    EndPass();
}

void CComponentInstaller::OnItemDone(InstallItem& item, int passNumber, ReportFlags flags) {
    CAppContext& context = GetAppContext();
    if (flags.Has(ReportFlag::Failed)) WriteLogItemFailed(item);
    if (flags.Has(ReportFlag::Failed) || flags.Has(ReportFlag::Cancelled)) {
        context.SetExitCode(flags.Has(ReportFlag::Failed) ? ExitCode::Failed : ExitCode::Cancelled);
        return Stop();
    }

    const auto pass = static_cast<Pass>(passNumber);
    if (pass == Pass::OneInstall) {
        // Whether it installs is its own to tell.
        OpenInstallLog().WriteLogItemStarted(ToLoggedItem(item));
        context.SetOneInstallRun();
        return EndAllPasses();
    }
    if (pass == Pass::DriverInstaller) {
        MarkDriversInstalled();
    } else {
        OpenInstallLog().WriteLogItemComplete(ToLoggedItem(item));
    }
    context.SetRunCount(context.GetRunCount() + 1);
}

void CComponentInstaller::OnRunComplete() {
    const CAppContext& context = GetAppContext();
    GetMainFrame().Enable();
    if (context.GetExitCode() != ExitCode::Done || context.GetSkipFlag()) {
        Owner().Post(WM_KW_STEPDONE);
    } else if (!context.HasOneInstallRun()) {
        Owner().Post(WM_KW_COMPONENTPAGE);
    } else if (context.IsRebootRequired() || context.GetWarningFlag()) {
        // Only the finish page tells of these.
        Owner().Post(WM_KW_STEPDONE);
    } else {
        WriteRunRecord(ExitCode::Done);
        CloseMainWindow(ExitCode::Done);
    }
}

CComponentInstaller& GetComponentInstaller() {
    return Singleton<CComponentInstaller>::Get();
}

void ReleaseComponentInstaller() {
    Singleton<CComponentInstaller>::Release();
}

}  // namespace kw
