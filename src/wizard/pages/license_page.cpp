#include "wizard/pages/license_page.h"

#include "base/text.h"
#include "common/app_context.h"
#include "common/clean_up.h"
#include "common/string_table.h"
#include "wizard/pages/run_order.h"

namespace kw {

bool CLicensePage::OnInitDialog() {
    InitBanner(IDS_LICENSE_TITLE, IDS_LICENSE_SUBTITLE, GetResString(IDS_LICENSE_GUIDE));
    SetItemText(IDC_AGREE, IDS_LICENSE_YES);
    SetItemText(IDC_DISAGREE, IDS_LICENSE_NO);
    SetItemText(IDC_NEXT, IDS_BUTTON_NEXT);
    SetItemText(IDC_CANCEL, IDS_BUTTON_CANCEL);
    GetAppContext().ReadSilentInstallSettings();
    ShowAgreement();

    const std::string& preset = GetAppContext().GetAgreeSla();
    const bool agreed = EqualsNoCase(preset, "Agree");
    Item(IDC_AGREE).SetChecked(agreed);
    Item(IDC_DISAGREE).SetChecked(EqualsNoCase(preset, "DisAgree"));
    // Clearing a radio button takes its tab stop away, and with neither chosen the keyboard could not reach them.
    if (!Item(IDC_DISAGREE).IsChecked()) {
        const HWND agree = Item(IDC_AGREE).Handle();
        SetWindowLongA(agree, GWL_STYLE, GetWindowLongA(agree, GWL_STYLE) | WS_TABSTOP);
    }
    Item(IDC_NEXT).Enable(agreed);
    FocusItem(agreed ? IDC_NEXT : IDC_CANCEL);
    return false;
}

/// A scenario run has no page for choosing, so there the agreement shares the page with what will be installed.
void CLicensePage::ShowAgreement() const {
    const bool isScenario = GetAppContext().IsScenarioRun();
    for (const int id : {IDC_GUIDE, IDC_LICENSE_TEXT}) Item(id).Show(!isScenario);
    for (const int id :
         {IDC_SCENARIO_HEADING, IDC_SCENARIO_COMPONENTS, IDC_SCENARIO_GUIDE, IDC_SCENARIO_LICENSE_TEXT}) {
        Item(id).Show(isScenario);
    }
    Item(isScenario ? IDC_SCENARIO_LICENSE_TEXT : IDC_LICENSE_TEXT).SetText(ReadPageText("KWSLA"));
    if (!isScenario) return;

    std::string names;
    for (const std::string& name : BuildLicenseComponentList(GetInstallList(), GetAppContext().IsForceReboot()))
        names += name + "\r\n";
    Item(IDC_SCENARIO_COMPONENTS).SetText(names);
    SetItemText(IDC_SCENARIO_HEADING, IDS_LICENSE_COMPONENTLIST_TITLE);
    SetItemText(IDC_SCENARIO_GUIDE, IDS_LICENSE_GUIDE);
}

void CLicensePage::OnCommand(int id, int) {
    switch (id) {
        case IDC_AGREE:
        case IDC_DISAGREE: Item(IDC_NEXT).Enable(Item(IDC_AGREE).IsChecked()); break;
        case IDC_CANCEL: OnCancel(); break;
        case IDC_NEXT:
            if (Item(IDC_AGREE).IsChecked()) return EndWith(PageResult::Next);
            EndWith(PageResult::Cancel);
            StartEraser();
            break;
    }
}

void CLicensePage::OnCancel() {
    EndWith(PageResult::Cancel);
    LaunchWipewell(WipeMode::Now);
    StartEraser();
}

}  // namespace kw
