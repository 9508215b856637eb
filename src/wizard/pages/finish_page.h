#pragma once

#include <vector>

#include "install/description/post_install_actions.h"
#include "wizard/pages/wizard_page.h"

namespace kw {

/// The last page. It can be left only with Finish, and after a warning only once the report has been opened.
class CFinishPage : public CWizardPage {
public:
    explicit CFinishPage(bool incomplete) : CWizardPage(IDD_FINISH), incomplete_(incomplete) {}

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnCancel() override {}

    void LoadFinishText();
    void LoadPostInstallActions();
    void RunCheckedActions() const;
    void OnFinish();
    void OnReport();

    bool incomplete_;
    std::vector<ActionRecord> actions_;
};

}  // namespace kw
