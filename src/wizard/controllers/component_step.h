#pragma once

#include "wizard/controllers/wizard_step.h"

namespace kw {

/// The controller of the component mode. After a successful run its page comes back for more.
class CComponentStep : public CWizardStep {
public:
    /// When the quick mode has handed over, the licence has been agreed to and its page is left out.
    void Start() override;

protected:
    virtual void RunSelectionPage();
    void InstallSelection();

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

/// Installs the pre-selected components without a page.
class CAutoComponentStep : public CComponentStep {
    void RunSelectionPage() override;
    static void AutoSelectItems();
};

CComponentStep& GetComponentStep();
CComponentStep& GetAutoComponentStep();
/// Releases both.
void ReleaseComponentStep();

}  // namespace kw
