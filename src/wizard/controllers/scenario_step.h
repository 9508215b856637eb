#pragma once

#include <optional>

#include "common/app_context.h"
#include "wizard/controllers/wizard_step.h"

namespace kw {

/// The controller of an unattended run.
class CScenarioStep : public CWizardStep {
public:
    void Start() override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnScenarioRun();

    /// These return the exit code when this process is not to install.
    static std::optional<ExitCode> LoadScenario();
    static std::optional<ExitCode> SwitchAccount();
    /// Ends the run, or this start of it, with `end` before it has installed anything.
    void EndAtStart(ExitCode end);
    /// Ends the start of a user who is not an administrator, which installs nothing.
    void RefuseUserWithoutRights();
};

CScenarioStep& GetScenarioStep();
void ReleaseScenarioStep();

}  // namespace kw
