#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "wizard/controls/item_lists.h"
#include "wizard/pages/wizard_page.h"

namespace kw {

/// The modeless page that the scenario installer keeps up to date. Without its window every call is harmless.
///
/// Rows, status and bar follow within a moment, all at once. So drawing never holds up a program's start, and short
/// programs or a flood of reports cost a few drawings a second.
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

    void SetProgressStatus(const std::string& text) { ChangeSoon().status = text; }
    int GetProgress() const { return progress_; }
    void SetProgress(int units);
    /// For before the thread stops taking messages for a while.
    void ShowChangesNow();
    /// Cancel stays locked when the administrator has switched it off.
    void SetCancelLocked(bool locked);

    /// Called when the user has confirmed that the run is to be cancelled.
    std::function<void()> onCancelConfirmed;

private:
    struct Changes {
        std::map<int, bool> isCurrentByRow;
        std::map<int, CheckState> markByRow;
        std::optional<std::string> status;
    };

    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnCancel() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void FillProgressList();
    Changes& ChangeSoon();
    std::vector<int> RowsOf(const InstallItem& item) const;
    void UpdateCancelButton() const;

    CProgressListCtrl list_;
    std::vector<InstallItem*> rows_;
    int progress_ = 0;
    int unitsPerPosition_ = 1;
    std::optional<Changes> changes_;
    bool locked_ = true;
    /// The question is open, or was answered with Yes.
    bool cancelling_ = false;
};

}  // namespace kw
