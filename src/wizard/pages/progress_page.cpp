#include "wizard/pages/progress_page.h"

#include <algorithm>
#include <utility>

#include "common/app_context.h"
#include "common/display_control.h"
#include "wizard/pages/run_order.h"

namespace kw {
namespace {

constexpr UINT_PTR kChangeTimer = 1;
constexpr UINT kChangeDelayMilliseconds = 250;

}  // namespace

bool CInstallProgressPage::Create() {
    if (!Dialog::Create()) return false;
    Show();
    return true;
}

void CInstallProgressPage::Dismiss() {
    if (handle_) DestroyWindow(handle_);
}

bool CInstallProgressPage::OnInitDialog() {
    InitBanner(IDS_PROG_TITLE, IDS_PROG_SUBTITLE);
    FillProgressList();
    ForceForeground();
    SetItemText(IDC_CANCEL, IDS_BUTTON_CANCEL);
    UpdateCancelButton();
    Item(IDC_PROGRESS_ANIMATION).Send(ACM_OPENA, 0, IDA_INSTALLING);
    return false;
}

void CInstallProgressPage::FillProgressList() {
    const CAppContext& context = GetAppContext();
    ProgressPlan plan = PlanProgress(GetInstallList(), context.IsScenarioRun() && context.IsForceReboot());
    rows_ = std::move(plan.rows);

    list_.Attach(Item(IDC_PROGRESS_LIST).Handle());
    list_.SetBackground(GetSysColor(COLOR_BTNFACE));
    list_.AddColumn("", 0);
    // Otherwise the list works out its scroll bar anew for every row.
    list_.Send(WM_SETREDRAW, FALSE);
    for (InstallItem* item : rows_) list_.AddItem(*item);
    list_.Send(WM_SETREDRAW, TRUE);
    list_.SetRowBold(0, true);
    // Measured now, so that a scroll bar is left out.
    RECT area{};
    GetClientRect(list_.Handle(), &area);
    list_.SetColumnWidth(0, area.right);

    // The bar of Windows 95 and NT 4.0 counts in 16 bits.
    constexpr int kLongestRange = 0x7FFF;
    const int units = plan.steps * kUnitsPerStep;
    unitsPerPosition_ = units / kLongestRange + 1;
    Item(IDC_PROGRESS_BAR).Send(PBM_SETRANGE, 0, MAKELPARAM(0, units / unitsPerPosition_));
}

std::vector<int> CInstallProgressPage::RowsOf(const InstallItem& item) const {
    const bool isDriver = ItemNeedsInputFile(item);
    std::vector<int> rows;
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (isDriver ? ItemNeedsInputFile(*rows_[row]) : rows_[row] == &item) rows.push_back(static_cast<int>(row));
    }
    return rows;
}

void CInstallProgressPage::SetCurrentProgressItem(const InstallItem& item, bool isCurrent) {
    for (const int row : RowsOf(item)) ChangeSoon().isCurrentByRow[row] = isCurrent;
}

void CInstallProgressPage::MarkProgressRow(const InstallItem& item, bool done) {
    for (const int row : RowsOf(item)) ChangeSoon().markByRow[row] = done ? CheckState::Checked : CheckState::NoBox;
}

void CInstallProgressPage::SetProgress(int units) {
    progress_ = units;
    ChangeSoon();
}

CInstallProgressPage::Changes& CInstallProgressPage::ChangeSoon() {
    if (changes_) return *changes_;
    if (handle_) SetTimer(handle_, kChangeTimer, kChangeDelayMilliseconds, nullptr);
    return changes_.emplace();
}

void CInstallProgressPage::ShowChangesNow() {
    const std::optional<Changes> changes = std::exchange(changes_, {});
    if (!changes || !handle_) return;
    KillTimer(handle_, kChangeTimer);
    for (const auto& [row, mark] : changes->markByRow) list_.SetRowCheckState(row, mark);
    for (const auto& [row, isCurrent] : changes->isCurrentByRow) list_.SetRowBold(row, isCurrent);
    const auto current = std::ranges::find_if(changes->isCurrentByRow, [](const auto& row) { return row.second; });
    if (current != changes->isCurrentByRow.end()) list_.TurnPageTo(current->first);
    UpdateWindow(list_.Handle());
    if (changes->status) Item(IDC_GUIDE).SetText(*changes->status);
    Item(IDC_PROGRESS_BAR).Send(PBM_SETPOS, progress_ / unitsPerPosition_);
}

std::optional<LRESULT> CInstallProgressPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER || wParam != kChangeTimer) return CWizardPage::OnMessage(message, wParam, lParam);
    ShowChangesNow();
    return 0;
}

void CInstallProgressPage::SetCancelLocked(bool locked) {
    if (locked == locked_ || (!locked && !CDisplayControlSettings().GetDisplayCancelOnProgress())) return;
    locked_ = locked;
    UpdateCancelButton();
}

void CInstallProgressPage::UpdateCancelButton() const {
    if (!handle_) return;
    const bool usable = !locked_ && !cancelling_;
    EnableMenuItem(GetSystemMenu(handle_, FALSE), SC_CLOSE, usable ? MF_ENABLED : MF_GRAYED);
    Item(IDC_CANCEL).Enable(usable);
    if (usable) FocusItem(IDC_CANCEL);
}

void CInstallProgressPage::OnCommand(int id, int) {
    if (id == IDC_CANCEL) OnCancel();
}

void CInstallProgressPage::OnCancel() {
    if (locked_ || cancelling_) return;
    cancelling_ = true;
    UpdateCancelButton();
    // The run goes on, and may end, while the question is open.
    cancelling_ = ConfirmCancel(Stage::Installing);
    UpdateCancelButton();
    if (handle_ && cancelling_ && onCancelConfirmed) onCancelConfirmed();
}

}  // namespace kw
