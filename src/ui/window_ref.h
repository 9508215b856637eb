#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kw {

/// Refers to a window or control without owning it.
class WindowRef {
public:
    WindowRef() = default;
    explicit WindowRef(HWND handle) : handle_(handle) {}

    HWND Handle() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    /// The child control with this id.
    WindowRef Item(int id) const { return WindowRef(GetDlgItem(handle_, id)); }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(handle_, message, wParam, lParam);
    }
    /// Does nothing without a window, where the system would post to the calling thread.
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return handle_ && PostMessageA(handle_, message, wParam, lParam);
    }

    std::string Text() const;
    /// The text, when the ANSI code page spells all of it; nothing when `Text` would be changed, as a character that
    /// the user typed or pasted and that the code page lacks.
    std::optional<std::string> ExactText() const;
    void SetText(const std::string& text) const { SetWindowTextA(handle_, text.c_str()); }

    bool IsEnabled() const { return IsWindowEnabled(handle_); }
    void Enable(bool enabled = true) const { EnableWindow(handle_, enabled); }
    void Show(bool shown = true) const { ShowWindow(handle_, shown ? SW_SHOW : SW_HIDE); }

    /// For check boxes and radio buttons.
    bool IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }
    void SetChecked(bool checked) const { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }

    /// Centres the window on `other`, or on the screen when that is missing, hidden or minimised.
    void CenterOn(HWND other) const;

protected:
    HWND handle_ = nullptr;
};

}  // namespace kw
