#include "wizard/installers/scenario_installer.h"

#include <algorithm>
#include <iterator>

#include "base/message_loop.h"
#include "base/singleton.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/error_record.h"
#include "common/messages.h"
#include "install/bindings/port_library.h"
#include "install/engine/info_message.h"
#include "install/engine/setup_command.h"
#include "install/scenario/scenario_document.h"
#include "install/scenario/scenario_writer.h"

namespace kw {
namespace {

constexpr DWORD kEndPauseMilliseconds = 1000;

ScenarioRecords& Records() {
    return GetScenario().Records();
}

bool IsCancelPending() {
    return GetAppContext().GetExitCode() == ExitCode::Cancelled;
}

void ShowGenericEndMessage() {
    std::string text;
    for (const GenericEntry& generic : Records().generics) {
        if (std::string own = ExpandForSection(generic.endMessage, generic.section); !own.empty())
            text = std::move(own);
    }
    ShowInfoMessage(text);
}

/// The printers that the driver installer is not handed, by their names.
std::vector<std::string> PrintersWithoutPort() {
    std::vector<std::string> names;
    for (const PrinterObjectEntry& printer : Records().printerObjects) {
        if (!Records().LacksPort(printer)) continue;
        const std::string name = ExpandForSection(printer.printerName, printer.section);
        names.push_back(name.empty() ? printer.section : name);
    }
    return names;
}

/// The pass in which an item's setup program runs.
ScenarioPass PassOf(const InstallItem& item) {
    if (ItemNeedsInputFile(item)) return ScenarioPass::DriverInstaller;
    if (!GetAppContext().IsScenarioRun() || !GetAppContext().IsForceReboot()) return ScenarioPass::Components;
    if (ItemIsRunOnce(item)) return ScenarioPass::RebootActions;
    if (ItemIsTQXNDependent(item)) return ScenarioPass::Dependants;
    return ItemIsLastComponent(item) ? ScenarioPass::LastComponents : ScenarioPass::Components;
}

}  // namespace

CScenarioInstaller::CScenarioInstaller() : CInstallEngine(GetInstallList(), static_cast<int>(ScenarioPass::Count)) {}

void CScenarioInstaller::Start(HWND owner, CInstallProgressPage& page, const CSetupDescription* description) {
    description_ = description;
    page_ = &page;
    page.onCancelConfirmed = [this] { OnCancelConfirmed(); };
    if (GetAppContext().IsScenarioRun()) CountPendingItems();
    StartEngine(owner);
}

// The passes

bool CScenarioInstaller::BeginItem(InstallItem* item, int passNumber) {
    using enum ScenarioPass;
    const auto pass = static_cast<ScenarioPass>(passNumber);
    if (pass == DeletePorts || pass == MonitorPorts || pass == Ports) {
        RunPortPass(pass);
        return false;
    }
    if (!item || !item->IsPending()) return false;

    const ScenarioPass ownPass = PassOf(*item);
    if (pass == InputFile && ownPass == DriverInstaller) WriteInputFile(*item);
    if (pass != ownPass) return false;
    ShowInfoMessage(ExpandForSection(item->resolved.startMessage, item->Key()));
    // The page's Cancel works while the message is open.
    if (IsCancelPending()) return false;
    PrepareSetup(*item, pass);
    return true;
}

void CScenarioInstaller::RunPortPass(ScenarioPass pass) {
    page_->ShowChangesNow();
    if (pass == ScenarioPass::DeletePorts) {
        RunPortDeletion();
    } else {
        RunPortCreation(pass);
    }
    StopOnExitCode();
    EndPass();
}

void CScenarioInstaller::RunPortCreation(ScenarioPass pass) {
    const auto goOn = [this] { return OnPortFailure() && !IsCancelPending(); };
    PortPassResult result;
    if (pass == ScenarioPass::Ports) {
        result = ports_.CreateScenarioPorts(Records().ports, goOn, IsCancelPending);
    } else {
        std::vector<PortEntry*> ports;
        if (HasSupportedPortMonitor()) ports = CollectMonitorPorts(Records().ports);
        if (!ports.empty()) result = ports_.CreateCollectedPorts(ports, goOn, IsCancelPending);
        // A run that stops here never comes to the pass over the other ports.
        if (GetAppContext().GetExitCode() != ExitCode::Done) {
            std::ranges::move(LaterPorts(Records().ports, ports), std::back_inserter(result.leftOut));
        }
    }
    const CInstallLog& log = OpenInstallLog();
    log.WriteLogResultPort(result.made);
    log.WriteLogExistingPort(result.existing);
    for (const PortElsewhere& port : result.elsewhere) {
        log.WriteLogPortElsewhere(port.name, port.address, port.askedAddress);
        GetAppContext().SetWarningFlag();
    }
    log.WriteLogLeftOutPort(result.leftOut);
    // Only the pass over all ports meets the ports for other systems.
    log.WriteLogSkippedPort(result.skipped);
}

void CScenarioInstaller::RunPortDeletion() {
    // The run goes on without asking, and the record says that not all was done.
    const auto report = [](bool withDetail) {
        OpenInstallLog().WriteLogPendingError(withDetail);
        GetAppContext().SetPassedFailure();
    };
    OpenInstallLog().WriteLogDeletePort(ports_.DeleteScenarioPorts(Records().deletePorts, report));
}

bool CScenarioInstaller::OnPortFailure() {
    GetAppContext().SetWarningFlag();
    return GoOnAfterFailure();
}

void CScenarioInstaller::WriteInputFile(InstallItem& driver) {
    page_->SetProgressStatus(GetResString(IDS_PROG_STATUS));
    page_->ShowChangesNow();
    if (!GetAppContext().IsScenarioRun()) ResetGenericFromContext(Records());
    OpenInstallLog().WriteLogLeftOutPrinter(PrintersWithoutPort());
    if (const WrittenFile input = WriteScenarioInputFile(Records()); !input) {
        GetErrorRecord().SetError(Error::FileLoad, input.Describe(GetAppContext().GetInputFile()));
        GetAppContext().SetWarningFlag();
        if (GoOnAfterFailure()) RecordItemEnd(driver, false);
        StopOnExitCode();
    }
    EndPass();
}

std::string CScenarioInstaller::ExpandedSetupOf(InstallItem& item) const {
    if (!description_) return ExpandForSection(item.resolved.setup, item.Key());
    description_->ResolveItem(item);
    return item.resolved.setup + " " + item.resolved.silent;
}

void CScenarioInstaller::PrepareSetup(InstallItem& item, ScenarioPass pass) {
    const bool isDriver = pass == ScenarioPass::DriverInstaller;
    const std::string command = (isDriver ? BuildDriverInstallerCommand : BuildSetupCommand)(
        ExpandedSetupOf(item), IsOn(ExpandForSection(item.resolved.skip, item.Key())));
    // An after-reboot action is handed the placeholder, whether it knows the reports or not.
    SetSetupCommand(command, ItemIsRunOnce(item) ? Completion::ReportedOrEnded : Completion::Reported);
    OpenInstallLog().WriteLogSetupCommand(item.resolved.componentName, command);
    if (pass == ScenarioPass::Dependants) MarkDependentItem();
    if (isDriver && HasAllLogTexts()) OpenInstallLog().WriteLogExecuteDriverInstaller();

    running_ = &item;
    ++stage_;
    page_->SetCurrentProgressItem(item, true);
    page_->SetProgressStatus(ItemIsRunOnce(item) ? GetResString(IDS_PROG_EXEC_AFTER_FOLLOW)
                                                 : item.resolved.componentName);
    page_->SetCancelLocked(false);
}

// What the setup programs report

void CScenarioInstaller::OnItemProgress(InstallItem&, int percent) {
    constexpr int kStep = CInstallProgressPage::kUnitsPerStep;
    page_->SetProgress(std::max(page_->GetProgress(), (stage_ - 1) * kStep + std::clamp(percent, 0, kStep)));
}

void CScenarioInstaller::OnChildText(const std::string& text) {
    if (page_) page_->SetProgressStatus(text);
}

void CScenarioInstaller::OnItemDone(InstallItem& item, int, ReportFlags flags) {
    CAppContext& context = GetAppContext();
    running_ = nullptr;
    // The item's own end message tells that it is installed, as a port's does.
    if (!flags.Has(ReportFlag::Failed) && !flags.Has(ReportFlag::Cancelled))
        ShowInfoMessage(ExpandForSection(item.resolved.endMessage, item.Key()));

    // The quick mode has no scenario that could be continued.
    if (context.IsScenarioRun() && (flags.Has(ReportFlag::RebootAtEnd) || flags.Has(ReportFlag::RebootBeforeRest))) {
        if (flags.Has(ReportFlag::RebootAtEnd)) context.SetForcedRebootAtEnd();
        context.SetRebootBeforeRest();
        context.SetRebootRequired();
    }

    if (flags.Has(ReportFlag::Failed)) {
        WriteLogItemFailed(item);
        if (GoOnAfterFailure()) RecordItemEnd(item, false);
    } else if (flags.Has(ReportFlag::Cancelled)) {
        context.SetExitCode(ExitCode::Cancelled);
    } else {
        RecordItemEnd(item, true);
    }
    StopOnExitCode();
}

/// Asks, when the scenario allows that, and sets the exit code by the answer. A cancelled run stays cancelled.
bool CScenarioInstaller::GoOnAfterFailure() {
    CAppContext& context = GetAppContext();
    const bool goOn = context.GetErrorOccuredMessage() && AskAppQuestion(context.GetMainWindow(), IDS_INFO_ERROCURRED);
    if (!goOn) {
        if (!IsCancelPending()) context.SetExitCode(ExitCode::Failed);
        return false;
    }
    OpenInstallLog().WriteLogPendingError(true);
    context.SetPassedFailure();
    if (!IsCancelPending()) context.SetExitCode(ExitCode::Done);
    return true;
}

/// The driver installer has dealt with all its items and printers in one run.
void CScenarioInstaller::RecordItemEnd(InstallItem& item, bool succeeded) {
    page_->SetCurrentProgressItem(item, false);
    page_->MarkProgressRow(item, succeeded);
    page_->SetProgress(stage_ * CInstallProgressPage::kUnitsPerStep);
    if (!ItemNeedsInputFile(item)) {
        if (succeeded) OpenInstallLog().WriteLogItemComplete(ToLoggedItem(item));
        return MarkDone(item);
    }
    for (InstallItem& driver : GetInstallList()) {
        if (&driver == &item || (driver.IsPending() && ItemNeedsInputFile(driver))) MarkDone(driver);
    }
    for (PrinterObjectEntry& printer : Records().printerObjects) printer.done = true;
}

void CScenarioInstaller::MarkDone(InstallItem& item) {
    item.runMark = true;
    Records().MarkItemDone(item.Key());
    CountItemDone();
}

void CScenarioInstaller::StopOnExitCode() {
    if (GetAppContext().GetExitCode() != ExitCode::Done) Stop();
}

// Cancelling

/// The engine lets a program that is still there finish and report, and the run stops after it.
void CScenarioInstaller::OnCancelConfirmed() {
    GetAppContext().SetExitCode(ExitCode::Cancelled);
    Stop();
    if (running_ && running_->stopMessage != 0) WindowRef(running_->stopWindow).Post(running_->stopMessage, 1);
}

// The end of the run

void CScenarioInstaller::OnRunComplete() {
    WindDown(GetAppContext().GetExitCode() != ExitCode::RebootRequired);
}

void CScenarioInstaller::OnRunStopped() {
    WindDown(false);
}

void CScenarioInstaller::OnRunCancelled() {
    EndRun();
}

void CScenarioInstaller::WindDown(bool showEndMessage) {
    page_->ShowChangesNow();
    // Nothing is left that could be cancelled.
    page_->onCancelConfirmed = nullptr;
    page_->SetCancelLocked(true);
    for (const char* monitor : {kPortClientMonitor, "Corvix-Print RX Port"}) ports_.EngineDeleteRegPort(monitor);
    if (showEndMessage) ShowGenericEndMessage();
    // The page shows its last state for a moment.
    PumpMessages();
    Sleep(kEndPauseMilliseconds);
    EndRun();
}

void CScenarioInstaller::EndRun() {
    page_->Dismiss();
    Owner().Post(WM_KW_STEPDONE);
}

CScenarioInstaller& GetScenarioInstaller() {
    return Singleton<CScenarioInstaller>::Get();
}

void ReleaseScenarioInstaller() {
    Singleton<CScenarioInstaller>::Release();
}

}  // namespace kw
