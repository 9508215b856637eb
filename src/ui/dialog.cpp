#include "ui/dialog.h"

#include "base/handle.h"
#include "base/message_loop.h"
#include "base/system.h"
#include "base/text.h"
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

void Dialog::MakeEditUnicode(int id) const {
    using CreateWindowExWFn =
        HWND(WINAPI*)(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID);
    using SendMessageWFn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
    const HWND old = Item(id).Handle();
    if (!old || !IsNtPlatform()) return;
    // Windows 9x has these only as stubs.
    const Library user("user32.dll");
    const auto create = user.Find<CreateWindowExWFn>("CreateWindowExW");
    const auto send = user.Find<SendMessageWFn>("SendMessageW");
    if (!create || !send) return;

    RECT place{};
    GetWindowRect(old, &place);
    POINT corners[] = {{place.left, place.top}, {place.right, place.bottom}};
    for (POINT& corner : corners) ScreenToClient(handle_, &corner);
    const HWND edit = create(static_cast<DWORD>(GetWindowLongA(old, GWL_EXSTYLE)), L"EDIT", L"",
                             static_cast<DWORD>(GetWindowLongA(old, GWL_STYLE)), corners[0].x, corners[0].y,
                             corners[1].x - corners[0].x, corners[1].y - corners[0].y, handle_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(old, GWLP_HINSTANCE)), nullptr);
    if (!edit) return;
    send(edit, WM_SETFONT, SendMessageA(old, WM_GETFONT, 0, 0), FALSE);
    // The character that the template's control shows, which need not be the default of a Unicode one.
    if (const auto dot = static_cast<WORD>(SendMessageA(old, EM_GETPASSWORDCHAR, 0, 0))) {
        // In the code page: a single byte, or a lead and a trail byte.
        std::string bytes(1, static_cast<char>(LOBYTE(dot)));
        if (HIBYTE(dot)) bytes.insert(bytes.begin(), static_cast<char>(HIBYTE(dot)));
        const std::wstring wide = ToWide(bytes);
        if (wide.size() == 1) send(edit, EM_SETPASSWORDCHAR, wide[0], 0);
    }
    // Straight after the template's control in the order of the Tab key, which is the order of the windows.
    SetWindowPos(edit, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DestroyWindow(old);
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
