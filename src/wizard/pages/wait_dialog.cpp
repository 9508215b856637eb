#include "wizard/pages/wait_dialog.h"

#include "common/messages.h"
#include "wizard/res/resource.h"

namespace kw {
namespace {

constexpr UINT WM_KW_STARTDISCOVERY = 0x65B;
constexpr UINT WM_KW_DISCOVERYDONE = 0x65C;

}  // namespace

CDiscoveryWaitDialog::CDiscoveryWaitDialog(HWND owner) : Dialog(IDD_WAIT, owner) {}

CDiscoveryWaitDialog::~CDiscoveryWaitDialog() {
    // The system can take a dialog away before its worker is done.
    search_.CancelDeviceDiscovery();
    worker_.Wait();
}

bool CDiscoveryWaitDialog::OnInitDialog() {
    rule_.Subclass(Item(IDC_WAIT_RULE).Handle());
    SetText(GetMessageText(IDS_DLG_TITLE));
    Item(IDC_GUIDE).SetText(GetMessageText(IDS_WAIT_GUIDE));
    Item(IDC_CANCEL).SetText(GetResString(IDS_BUTTON_CANCEL));
    Item(IDC_WAIT_ANIMATION).Send(ACM_OPENA, 0, IDA_SEARCHING);
    SetForegroundWindow(handle_);
    Post(WM_KW_STARTDISCOVERY);
    return true;
}

void CDiscoveryWaitDialog::StartWorker() {
    worker_ = Thread([this, dialog = WindowRef(handle_)] {
        found_ = search_.RunDeviceSearch();
        dialog.Post(WM_KW_DISCOVERYDONE);
    });
    if (!worker_) End(IDCANCEL);
}

std::optional<LRESULT> CDiscoveryWaitDialog::OnMessage(UINT message, WPARAM, LPARAM) {
    if (message == WM_KW_STARTDISCOVERY) StartWorker();
    if (message == WM_KW_DISCOVERYDONE) {
        worker_.Wait();
        if (found_) GetFoundDeviceRegistry() = *found_;
        End(IDOK);
    }
    return {};
}

void CDiscoveryWaitDialog::OnCommand(int id, int) {
    if (id == IDC_CANCEL) OnCancel();
}

void CDiscoveryWaitDialog::OnCancel() {
    Item(IDC_CANCEL).Enable(false);
    search_.CancelDeviceDiscovery();
}

}  // namespace kw
