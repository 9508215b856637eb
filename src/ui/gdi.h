#pragma once

#include <windows.h>

#include <commctrl.h>

#include "base/handle.h"

namespace kw {

using Font = Owned<HFONT, DeleteObject>;
using Brush = Owned<HBRUSH, DeleteObject>;
using ImageList = Owned<HIMAGELIST, ImageList_Destroy>;

/// The font that a window draws with.
HFONT FontOf(HWND window);
/// The bold form of a font, `growth` pixels taller.
Font MakeBoldFont(HFONT font, int growth = 0);

/// A window's device context with a font selected, for measuring text.
class MeasuringContext {
public:
    MeasuringContext(HWND window, HFONT font);
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;
    ~MeasuringContext();

    TEXTMETRICA Metrics() const;
    int WidthOf(const std::string& text) const;

private:
    HWND window_;
    HDC context_;
    HGDIOBJ previousFont_;
};

}  // namespace kw
