#include "ui/window.h"

#include "ui/notification.h"

namespace kw {

Window::~Window() {
    const HWND handle = handle_;
    if (!handle) return;
    Detach();
    if (!controlProc_) DestroyWindow(handle);
}

bool Window::Create(const Options& options) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = options.icon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = options.background;
    windowClass.lpszClassName = options.className;
    // This fails from the second window of a class on; any other failure shows in the creation.
    RegisterClassA(&windowClass);

    controlProc_ = nullptr;
    return CreateWindowExA(options.extendedStyle, options.className, options.title.c_str(), options.style, options.x,
                           options.y, options.width, options.height, options.parent, options.menu, instance, this);
}

void Window::Subclass(HWND control) {
    Attach(control);
    controlProc_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
}

std::optional<LRESULT> Window::Reflect(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = nullptr;
    switch (message) {
        case WM_NOTIFY: control = ReadNotification<NMHDR>(lParam).hwndFrom; break;
        case WM_CTLCOLORSTATIC: control = reinterpret_cast<HWND>(lParam); break;
        case WM_DRAWITEM:
        case WM_MEASUREITEM: control = GetDlgItem(parent, static_cast<int>(wParam)); break;
        default: return {};
    }
    if (GetWindowLongPtrA(control, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(WindowProc)) return {};
    auto* window = reinterpret_cast<Window*>(GetWindowLongPtrA(control, GWLP_USERDATA));
    return window ? window->OnReflected(message, wParam, lParam) : std::nullopt;
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const auto result = Reflect(handle_, message, wParam, lParam)) return *result;
    return controlProc_ ? CallWindowProcA(controlProc_, handle_, message, wParam, lParam)
                        : DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* window = reinterpret_cast<Window*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
    if (!window && message == WM_NCCREATE) {
        window = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        window->Attach(handle);
    }
    if (!window) return DefWindowProcA(handle, message, wParam, lParam);

    const LRESULT result = window->OnMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) window->Detach();
    return result;
}

void Window::Attach(HWND handle) {
    handle_ = handle;
    SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Window::Detach() {
    if (controlProc_) SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProc_));
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    handle_ = nullptr;
}

}  // namespace kw
