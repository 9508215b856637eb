#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/window_ref.h"

namespace kw {

/// A window whose messages go to `OnMessage`: one of our own, destroyed with the object, or a subclassed control,
/// released with it.
class Window : public WindowRef {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    struct Options {
        /// The class is registered on first use, with this window's icon and background.
        const char* className = "Kitwright_Window";
        HICON icon = nullptr;
        HBRUSH background = nullptr;
        std::string title;
        DWORD style = WS_OVERLAPPEDWINDOW;
        DWORD extendedStyle = 0;
        HWND parent = nullptr;
        /// The menu, or the id of a child.
        HMENU menu = nullptr;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    [[nodiscard]] bool Create(const Options& options);
    /// Takes over the messages of an existing control.
    void Subclass(HWND control);

    /// Offers a message that a control sends to its parent to that control's own `OnReflected`.
    static std::optional<LRESULT> Reflect(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    /// WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM and WM_CTLCOLORSTATIC, handed back by the parent.
    virtual std::optional<LRESULT> OnReflected(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return {}; }
    /// An override passes on what it does not handle.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND handle);
    void Detach();

    WNDPROC controlProc_ = nullptr;
};

}  // namespace kw
