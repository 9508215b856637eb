#include "wizard/pages/language_dialog.h"

#include "base/text.h"
#include "common/language_table.h"
#include "common/string_table.h"
#include "wizard/res/resource.h"

namespace kw {

CLanguageDialog::CLanguageDialog(HWND owner, const InstallItem& item)
    : Dialog(IDD_LANGUAGE, owner), item_(item), chosen_(GetLanguageDisplayName(item.language)) {}

bool CLanguageDialog::OnInitDialog() {
    SetText(GetResString(IDS_LANG_TITLE));
    Item(IDC_COMPONENT_LABEL).SetText(GetResString(IDS_LANG_COMPO));
    Item(IDC_LANGUAGE_LABEL).SetText(GetResString(IDS_LANG_LIST));
    Item(IDOK).SetText(GetResString(IDS_BUTTON_OK));
    Item(IDCANCEL).SetText(GetResString(IDS_BUTTON_CANCEL));
    Item(IDC_COMPONENT_NAME).SetText(item_.resolved.componentName);
    Item(IDC_CHOSEN_LANGUAGE).SetText(chosen_);
    FillLanguageList();
    FocusItem(IDOK);
    return false;
}

void CLanguageDialog::FillLanguageList() {
    const WindowRef list = Item(IDC_LANGUAGE_LIST);
    for (const std::string& name : SplitString(item_.resolved.supportLanguage, ',')) {
        if (GetLanguageTable().LanguageIdByName(name, Languages::All) == 0) continue;
        const std::string& text = rows_.emplace_back(GetLanguageDisplayName(name));
        const LRESULT row = list.Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (text == chosen_) list.Send(LB_SETCURSEL, row);
    }
}

void CLanguageDialog::OnCommand(int id, int notification) {
    if (id != IDC_LANGUAGE_LIST) return;
    const auto row = static_cast<size_t>(Item(id).Send(LB_GETCURSEL));
    if (row >= rows_.size()) return;
    chosen_ = rows_[row];
    Item(IDC_CHOSEN_LANGUAGE).SetText(chosen_);
    if (notification == LBN_DBLCLK) OnOK();
}

}  // namespace kw
