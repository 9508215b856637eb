#pragma once

#include <string>

#include "install/description/setup_description.h"
#include "install/engine/install_engine.h"
#include "install/engine/port_steps.h"
#include "wizard/pages/progress_page.h"

namespace kw {

enum class ScenarioPass {
    RebootActions,
    DeletePorts,
    MonitorPorts,
    Components,
    Dependants,
    Ports,
    InputFile,
    DriverInstaller,
    LastComponents,
    Count,
};

/// Installs from the records of the current scenario, in the scenario mode and the quick mode.
class CScenarioInstaller : public CInstallEngine {
public:
    CScenarioInstaller();

    /// The page must outlive the run, which dismisses it and posts WM_KW_STEPDONE to the owner.
    /// `description` is where the items came from in the quick mode, and null for a scenario's.
    void Start(HWND owner, CInstallProgressPage& page, const CSetupDescription* description);

private:
    bool BeginItem(InstallItem* item, int pass) override;
    void OnItemDone(InstallItem& item, int pass, ReportFlags flags) override;
    void OnItemProgress(InstallItem& item, int percent) override;
    void OnChildText(const std::string& text) override;
    void OnRunComplete() override;
    void OnRunStopped() override;
    void OnRunCancelled() override;

    void RunPortPass(ScenarioPass pass);
    void RunPortCreation(ScenarioPass pass);
    void RunPortDeletion();
    /// True when the user goes on.
    bool OnPortFailure();
    void WriteInputFile(InstallItem& driver);
    std::string ExpandedSetupOf(InstallItem& item) const;
    void PrepareSetup(InstallItem& item, ScenarioPass pass);

    void RecordItemEnd(InstallItem& item, bool succeeded);
    bool GoOnAfterFailure();
    void MarkDone(InstallItem& item);
    void StopOnExitCode();
    void OnCancelConfirmed();
    void WindDown(bool showEndMessage);
    void EndRun();

    CPortSteps ports_;
    CInstallProgressPage* page_ = nullptr;
    const CSetupDescription* description_ = nullptr;
    /// The item whose setup program is running.
    InstallItem* running_ = nullptr;
    /// The number of setup programs started so far.
    int stage_ = 0;
};

CScenarioInstaller& GetScenarioInstaller();
void ReleaseScenarioInstaller();

}  // namespace kw
