#pragma once

#include "ui/window.h"

namespace kw {

/// The empty pane of the main frame.
class CMainClientView : public Window {
public:
    [[nodiscard]] bool Create(HWND frame) {
        constexpr UINT_PTR kPaneId = 0xE900;
        return Window::Create({
            .className = "Kitwright_ClientView",
            .background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
            .style = WS_CHILD | WS_VISIBLE,
            .extendedStyle = WS_EX_CLIENTEDGE,
            .parent = frame,
            .menu = reinterpret_cast<HMENU>(kPaneId),
        });
    }
};

}  // namespace kw
