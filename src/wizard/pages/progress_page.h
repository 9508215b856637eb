#pragma once

#include <functional>
#include <string>

#include "wizard/controls/item_lists.h"
#include "wizard/pages/wizard_page.h"

namespace kw {

/// The modeless page that the scenario installer keeps up to date. Without its window every call is harmless.
class CInstallProgressPage : public CWizardPage {
public:
    /// How far the bar moves for each setup program.
    static constexpr int kUnitsPerStep = 100;

    CInstallProgressPage() : CWizardPage(IDD_PROGRESS) {}

    /// Shows the page, with Cancel locked.
    [[nodiscard]] bool Create();
    /// Closes the page, and its cancel question if that is open.
    void Dismiss();

    /// These two treat all the driver installer's rows as one.
    void SetCurrentProgressItem(const InstallItem& item, bool isCurrent);
    void MarkProgressRow(const InstallItem& item, bool done);

    void SetProgressStatus(const std::string& text) const { Item(IDC_GUIDE).SetText(text); }
    int GetProgress() const { return progress_; }
    void SetProgress(int units);
    /// Cancel stays locked when the administrator has switched it off.
    void SetCancelLocked(bool locked);

    /// Called when the user has confirmed that the run is to be cancelled.
    std::function<void()> onCancelConfirmed;

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnCancel() override;

    void FillProgressList();
    std::vector<int> RowsOf(const InstallItem& item) const;
    void UpdateCancelButton() const;

    CProgressListCtrl list_;
    std::vector<InstallItem*> rows_;
    int progress_ = 0;
    int unitsPerPosition_ = 1;
    bool locked_ = true;
    /// The question is open, or was answered with Yes.
    bool cancelling_ = false;
};

}  // namespace kw
