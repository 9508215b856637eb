#include "wizard/pages/component_page.h"

#include <algorithm>

#include "base/text.h"
#include "common/app_context.h"
#include "common/language_table.h"
#include "common/string_table.h"
#include "ui/notification.h"
#include "wizard/pages/component_rules.h"
#include "wizard/pages/language_dialog.h"

namespace kw {
namespace {

constexpr TextId kHeadings[] = {IDS_COMPO_COL1, IDS_COMPO_COL2, IDS_COMPO_COL3};

}  // namespace

CComponentPage::CComponentPage()
    : CWizardPage(IDD_COMPONENTS),
      afterRun_(GetAppContext().GetRunCount() != 0),
      hasLanguages_(GetLanguageTable().GetSupportedCount() > 1) {}

bool CComponentPage::OnInitDialog() {
    InitComponentPageTexts();
    Offer(IDC_BACK, !afterRun_ && !GetAppContext().IsFromStartDialog());
    Offer(IDC_SELECT_LANGUAGE, hasLanguages_);
    FillComponentList();
    ForceForeground();

    const int button = Item(IDC_NEXT).IsEnabled() ? IDC_NEXT : IDC_CANCEL;
    SetDefaultButton(button);
    FocusItem(button);
    return false;
}

void CComponentPage::InitComponentPageTexts() {
    std::string guide = GetResString(IDS_COMPO_GUIDE1);
    if (hasLanguages_) guide += GetResString(IDS_COMPO_GUIDE2);
    if (GetAppContext().GetOneInstallCount() != 0) guide += GetResString(IDS_COMPO_GUIDE3);
    InitBanner(IDS_COMPO_TITLE, IDS_COMPO_SUBTITLE, guide);
    SetItemText(IDC_NEXT, IDS_BUTTON_NEXT);
    SetItemText(IDC_BACK, IDS_BUTTON_BACK);
    SetItemText(IDC_CANCEL, afterRun_ ? IDS_BUTTON_FINISH : IDS_BUTTON_CANCEL);
    SetItemText(IDC_SELECT_LANGUAGE, IDS_BUTTON_SELECTLANG);
}

void CComponentPage::FillComponentList() {
    list_.Attach(Item(IDC_COMPONENT_LIST).Handle());
    for (const TextId& heading : kHeadings) {
        list_.AddColumn(GetResString(heading), 0,
                        &heading == &kHeadings[CComponentListCtrl::kSize] ? LVCFMT_RIGHT : LVCFMT_LEFT);
    }
    for (InstallItem& item : GetInstallList()) {
        if (!afterRun_) item.checked = ItemIsPreselected(item);
        item.checked &= item.offered;
        if (!item.offered) continue;

        // Once anything is installed, a component that must be the only one no longer can be.
        const bool isBarred =
            afterRun_ && (GetAppContext().HasOneInstallRun() || GetComponentMode(item) == ComponentMode::Exclusive);
        const bool enabled = !isBarred && !item.runMark;
        const int row = list_.AddItem(item);
        list_.SetRowEnabled(row, enabled);
        if (enabled && item.checked) list_.SetRowCheckState(row, CheckState::Checked);
    }
    filled_ = true;
    ApplyComponentChecks();
    FitColumns();
}

void CComponentPage::FitColumns() const {
    ColumnWidths headings{};
    ColumnWidths texts{};
    for (int column = 0; column < std::ssize(kHeadings); ++column) {
        if (column == CComponentListCtrl::kLanguage && !hasLanguages_) continue;
        headings[column] = list_.PaddedWidth(GetResString(kHeadings[column]));
        for (int row = 0; row < list_.RowCount(); ++row) {
            texts[column] =
                std::max(texts[column], list_.PaddedWidth(CComponentListCtrl::TextOf(list_.ItemAt(row), column)));
        }
    }
    RECT area{};
    GetClientRect(list_.Handle(), &area);
    int column = 0;
    for (const int width : FitComponentColumns(area.right, headings, texts)) list_.SetColumnWidth(column++, width);
}

void CComponentPage::OnCheckChanged(int row) {
    if (list_.IsRowChecked(row)) {
        std::vector<ComponentMode> modes;
        for (int other = 0; other < list_.RowCount(); ++other) modes.push_back(GetComponentMode(list_.ItemAt(other)));
        for (const size_t loser : RowsToUntick(modes, row))
            list_.SetRowCheckState(static_cast<int>(loser), CheckState::Unchecked);
    }
    ApplyComponentChecks();
}

/// Brings the items, the size and the buttons in line with the list.
void CComponentPage::ApplyComponentChecks() {
    std::vector<std::string> tickedSizes;
    bool anyEnabled = false;
    for (int row = 0; row < list_.RowCount(); ++row) {
        InstallItem& item = list_.ItemAt(row);
        item.checked = list_.IsRowChecked(row);
        if (item.checked) tickedSizes.push_back(item.resolved.diskSize);
        anyEnabled |= list_.IsRowEnabled(row);
    }
    Item(IDC_TOTAL_SIZE).SetText(Substitute(GetResString(IDS_COMPO_SIZE), TotalSizeText(tickedSizes)));
    Item(IDC_NEXT).Enable(!tickedSizes.empty());
    SetDefaultButton(anyEnabled ? IDC_NEXT : IDC_CANCEL);

    const std::vector<int> selected = list_.SelectedRows();
    const InstallItem* item = selected.empty() ? nullptr : &list_.ItemAt(selected.front());
    if (item) Item(IDC_DESCRIPTION).SetText(item->resolved.comment);
    Item(IDC_SELECT_LANGUAGE)
        .Enable(hasLanguages_ && item && !item->runMark && Contains(item->resolved.supportLanguage, ","));
}

void CComponentPage::SetDefaultButton(int id) const {
    Send(DM_SETDEFID, id);
    for (const int button : {IDC_NEXT, IDC_CANCEL})
        Item(button).Send(BM_SETSTYLE, button == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void CComponentPage::OnSelectLanguage() {
    if (!Item(IDC_SELECT_LANGUAGE).IsEnabled()) return;
    const int row = list_.SelectedRows().front();
    InstallItem& item = list_.ItemAt(row);
    CLanguageDialog dialog(handle_, item);
    if (dialog.DoModal() != IDOK || EqualsNoCase(dialog.GetChosenText(), GetLanguageDisplayName(item.language))) return;
    item.language = GetLanguageTable().LanguageNameByDisplayName(dialog.GetChosenText(), Languages::All);
    list_.RepaintRow(row);
    list_.SelectRow(row);
}

void CComponentPage::OnCommand(int id, int) {
    switch (id) {
        case IDC_NEXT: EndWith(PageResult::Next); break;
        case IDC_BACK: EndWith(PageResult::Back); break;
        case IDC_CANCEL: OnCancel(); break;
        case IDC_SELECT_LANGUAGE: OnSelectLanguage(); break;
    }
}

void CComponentPage::OnCancel() {
    if (afterRun_ || ConfirmCancel(Stage::Choosing)) EndWith(PageResult::Cancel);
}

std::optional<LRESULT> CComponentPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KW_CHECKCHANGED) {
        OnCheckChanged(static_cast<int>(wParam));
        return 1;
    }
    if (message == WM_NOTIFY && wParam == IDC_COMPONENT_LIST && filled_) {
        const UINT code = ReadNotification<NMHDR>(lParam).code;
        if (code == LVN_ITEMCHANGED) ApplyComponentChecks();
        if (code == NM_DBLCLK) Post(WM_COMMAND, IDC_SELECT_LANGUAGE);
    }
    return {};
}

}  // namespace kw
