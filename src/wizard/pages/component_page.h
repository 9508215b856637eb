#pragma once

#include "wizard/controls/item_lists.h"
#include "wizard/pages/wizard_page.h"

namespace kw {

/// Lets the user tick the offered components. The ticks and languages go straight into the install items.
class CComponentPage : public CWizardPage {
public:
    CComponentPage();

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnCancel() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void InitComponentPageTexts();
    void FillComponentList();
    void FitColumns() const;
    void OnCheckChanged(int row);
    void ApplyComponentChecks();
    void SetDefaultButton(int id) const;
    void OnSelectLanguage();

    /// The page has come back after setup programs have run.
    const bool afterRun_;
    const bool hasLanguages_;
    CComponentListCtrl list_;
    bool filled_ = false;
};

}  // namespace kw
