#pragma once

#include "wizard/pages/wizard_page.h"

namespace kw {

/// Ends with `Next` when the user agrees. Any other way out is `Cancel`, and starts the clean-up programs.
class CLicensePage : public CWizardPage {
public:
    CLicensePage() : CWizardPage(IDD_LICENSE) {}

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnCancel() override;

    void ShowAgreement() const;
};

}  // namespace kw
