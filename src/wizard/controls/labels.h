// Static controls with a background of their own.
#pragma once

#include "ui/gdi.h"
#include "ui/window.h"

namespace kw {

/// Keeps its colour whatever the system's colours are.
class CSolidLabel : public Window {
protected:
    explicit CSolidLabel(COLORREF colour) : colour_(colour), brush_(CreateSolidBrush(colour)) {}

private:
    std::optional<LRESULT> OnReflected(UINT message, WPARAM wParam, LPARAM lParam) override;

    COLORREF colour_;
    Brush brush_;
};

struct CWhiteLabel : CSolidLabel {
    CWhiteLabel() : CSolidLabel(RGB(255, 255, 255)) {}
};

struct CGreyLabel : CSolidLabel {
    CGreyLabel() : CSolidLabel(RGB(192, 192, 192)) {}
};

/// Has the system's window colours and its parent's font.
class CColorLabel : public Window {
    std::optional<LRESULT> OnReflected(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace kw
