#include "ui/dialog.h"

#include "base/message_loop.h"
#include "ui/window.h"

namespace kw {
namespace {

/// The messages whose result a dialog procedure returns itself; for the others it goes into DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_QUERYDRAGICON ||
           message == WM_INITDIALOG;
}

}  // namespace

Dialog::~Dialog() {
    if (!handle_) return;
    // The derived object is gone already and must get no more messages.
    SetWindowLongPtrA(handle_, DWLP_USER, 0);
    DestroyWindow(handle_);
}

int Dialog::DoModal() {
    const auto result = static_cast<int>(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_),
                                                         owner_, DialogProc, reinterpret_cast<LPARAM>(this)));
    // The window that the user comes back to must not act on a key that was meant for this one either.
    DropTypedKeys();
    return result;
}

bool Dialog::Create() {
    return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_), owner_, DialogProc,
                              reinterpret_cast<LPARAM>(this));
}

void Dialog::FocusItem(int id) const {
    Send(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id).Handle()), TRUE);
}

INT_PTR CALLBACK Dialog::DialogProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(handle, DWLP_USER, lParam);
        reinterpret_cast<Dialog*>(lParam)->handle_ = handle;
    }
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(handle, DWLP_USER));
    if (!dialog) return FALSE;

    const INT_PTR result = dialog->Route(message, wParam, lParam);
    if (message == WM_NCDESTROY) dialog->handle_ = nullptr;
    return result;
}

INT_PTR Dialog::Route(UINT message, WPARAM wParam, LPARAM lParam) {
    // A handler that pumps messages may outlive this object, so no member is touched after one has run.
    const HWND handle = handle_;
    std::optional<LRESULT> result = Window::Reflect(handle, message, wParam, lParam);
    if (!result) result = OnMessage(message, wParam, lParam);
    if (result) {
        if (ReturnsResultDirectly(message)) return *result;
        SetWindowLongPtrA(handle, DWLP_MSGRESULT, *result);
        return TRUE;
    }
    switch (message) {
        case WM_INITDIALOG: {
            CenterOn(owner_);
            const bool focusFirst = OnInitDialog();
            // The system shows the dialog once the keys in the queue have been handled.
            DropTypedKeys();
            return focusFirst;
        }
        case WM_CLOSE: OnCancel(); return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                OnOK();
            } else if (LOWORD(wParam) == IDCANCEL) {
                OnCancel();
            } else {
                OnCommand(LOWORD(wParam), HIWORD(wParam));
            }
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace kw
