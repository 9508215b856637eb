#include "ui/window_ref.h"

#include <algorithm>

#include "base/handle.h"
#include "base/system.h"
#include "base/text.h"

namespace kw {

std::string WindowRef::Text() const {
    // The messages, unlike GetWindowText, also reach a control of another process.
    std::string text(2 * Send(WM_GETTEXTLENGTH) + 1, '\0');
    Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return FieldText(text);
}

std::optional<std::string> WindowRef::ExactText() const {
    using SendMessageWFn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
    // Windows 9x keeps every text in the code page. Its SendMessageW is a stub at best.
    const Library user("user32.dll");
    const auto send = IsNtPlatform() ? user.Find<SendMessageWFn>("SendMessageW") : nullptr;
    if (!send) return Text();
    std::wstring text(send(handle_, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
    text.resize(send(handle_, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    return ToAnsiExactly(text);
}

void WindowRef::CenterOn(HWND other) const {
    RECT screen{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
    RECT area = screen;
    if (other && IsWindowVisible(other) && !IsIconic(other)) GetWindowRect(other, &area);

    RECT own{};
    GetWindowRect(handle_, &own);
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    const LONG x = std::max(screen.left, std::min((area.left + area.right - width) / 2, screen.right - width));
    const LONG y = std::max(screen.top, std::min((area.top + area.bottom - height) / 2, screen.bottom - height));
    SetWindowPos(handle_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kw
