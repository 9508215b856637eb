#include "wizard/pages/printer_page.h"

#include <algorithm>

#include "base/file.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/environment.h"
#include "common/messages.h"
#include "install/engine/install_list.h"
#include "ui/notification.h"
#include "wizard/pages/wait_dialog.h"

namespace kw {
namespace {

constexpr UINT WM_KW_REFRESHPRINTERS = 0x658;
constexpr UINT WM_KW_REFRESHDONE = 0x659;

constexpr int kModelWidth = 120;
constexpr int kCommentWidth = 295;
constexpr int kAddressWidth = 100;
constexpr TextId kHeadings[] = {IDS_PRINT_COL1, IDS_PRINT_COL2, IDS_PRINT_COL3};

/// The component that installs a port monitor, which the quick mode would have installed by itself.
std::string MonitorComponentName() {
    for (const InstallItem& item : GetInstallList()) {
        const std::string& name = item.resolved.componentName;
        const bool isQuickUtility =
            item.offered && IsOn(item.resolved.quick) && ItemIsOrdinary(item) && !ItemNeedsInputFile(item);
        if (isQuickUtility &&
            ReadProfileValue(GetAppContext().GetCatalogPath(), "SilentAddPort." + name, "MonitorName"))
            return name;
    }
    return {};
}

}  // namespace

bool CPrinterPage::OnInitDialog() {
    offersRefresh_ = IsTcpIpAvailable();
    InitBanner(IDS_PRINT_TITLE, IDS_PRINT_SUBTITLE,
               GetResString(IDS_PRINT_GUIDE1) + (offersRefresh_ ? GetResString(IDS_PRINT_GUIDE2) : ""));
    list_.Attach(Item(IDC_PRINTER_LIST).Handle());
    list_.AddColumn(GetResString(kHeadings[CPrinterListCtrl::kModel]), kModelWidth);
    list_.AddColumn(GetResString(kHeadings[CPrinterListCtrl::kComment]), kCommentWidth);
    list_.AddColumn(GetResString(kHeadings[CPrinterListCtrl::kAddress]), kAddressWidth, LVCFMT_RIGHT);
    FitColumns();
    SetItemText(IDC_NEXT, IDS_BUTTON_INSTALL);
    SetItemText(IDC_BACK, IDS_BUTTON_BACK);
    SetItemText(IDC_CANCEL, IDS_BUTTON_CANCEL);
    SetItemText(IDC_MANUAL, IDS_BUTTON_MANUAL);
    SetItemText(IDC_REFRESH, IDS_BUTTON_REFRESH);
    Offer(IDC_REFRESH, offersRefresh_);
    Item(IDC_NEXT).Enable(false);
    StartRefresh();
    return true;
}

/// Printers of one maker often differ only at the end of their model names and addresses, so these two columns get
/// what their texts and headings need, and the comment what is left. The comment keeps at least its heading; beyond
/// that the list scrolls sideways.
void CPrinterPage::FitColumns() const {
    const auto needed = [&](int column) {
        return std::max(list_.CellsWidth(column), list_.PaddedWidth(GetResString(kHeadings[column])));
    };
    const int model = needed(CPrinterListCtrl::kModel);
    const int address = needed(CPrinterListCtrl::kAddress);
    RECT area{};
    GetClientRect(list_.Handle(), &area);
    // The comment shrinks first: columns that are wider than the list for a moment give it a scroll bar, which stays.
    list_.SetColumnWidth(CPrinterListCtrl::kComment,
                         std::max<int>(area.right - model - address,
                                       list_.PaddedWidth(GetResString(kHeadings[CPrinterListCtrl::kComment]))));
    list_.SetColumnWidth(CPrinterListCtrl::kModel, model);
    list_.SetColumnWidth(CPrinterListCtrl::kAddress, address);
}

void CPrinterPage::StartRefresh() const {
    // The focus must not stay on a button that is about to be disabled.
    FocusItem(IDC_PRINTER_LIST);
    Item(IDC_REFRESH).Enable(false);
    Post(WM_KW_REFRESHPRINTERS);
}

void CPrinterPage::Refresh() {
    // The first search starts before the system has shown the page.
    Show();
    CDiscoveryWaitDialog(handle_).DoModal();
    list_.SetDevices(GetFoundDeviceRegistry());
    FitColumns();
    Item(IDC_NEXT).Enable(false);
    Post(WM_KW_REFRESHDONE);
}

std::optional<LRESULT> CPrinterPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KW_REFRESHPRINTERS) Refresh();
    if (message == WM_KW_REFRESHDONE) Item(IDC_REFRESH).Enable(offersRefresh_);
    if (message == WM_NOTIFY && wParam == IDC_PRINTER_LIST && ReadNotification<NMHDR>(lParam).code == LVN_ITEMCHANGED) {
        Item(IDC_NEXT).Enable(!list_.SelectedRows().empty());
    }
    return {};
}

void CPrinterPage::OnCommand(int id, int) {
    switch (id) {
        case IDC_NEXT: OnInstall(); break;
        case IDC_BACK: EndWith(PageResult::Back); break;
        case IDC_CANCEL: OnCancel(); break;
        case IDC_MANUAL: OnManual(); break;
        case IDC_REFRESH: StartRefresh(); break;
    }
}

void CPrinterPage::OnInstall() {
    CFoundDeviceRegistry chosen = list_.SelectedDevices();
    if (chosen.empty()) return;
    GetFoundDeviceRegistry() = std::move(chosen);
    EndWith(PageResult::Next);
}

void CPrinterPage::OnManual() {
    const CAppContext& context = GetAppContext();
    const std::string hint =
        ReadTextFile(context.GetProgramFolder() + HintFileName(context.GetLanguageCode())).value_or("");
    if (ShowAppText(handle_, Substitute(hint, MonitorComponentName()), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
        IDYES) {
        EndWith(PageResult::Manual);
    }
}

void CPrinterPage::OnCancel() {
    if (ConfirmCancel(Stage::Choosing)) EndWith(PageResult::Cancel);
}

}  // namespace kw
