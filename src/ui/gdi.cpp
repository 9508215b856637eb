#include "ui/gdi.h"

namespace kw {

HFONT FontOf(HWND window) {
    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

Font MakeBoldFont(HFONT font, int growth) {
    LOGFONTA description{};
    GetObjectA(font, sizeof description, &description);
    description.lfWeight = FW_BOLD;
    // A dialog's font gives its height as a negative number.
    description.lfHeight -= growth;
    return Font(CreateFontIndirectA(&description));
}

MeasuringContext::MeasuringContext(HWND window, HFONT font)
    : window_(window), context_(GetDC(window)), previousFont_(SelectObject(context_, font)) {}

MeasuringContext::~MeasuringContext() {
    SelectObject(context_, previousFont_);
    ReleaseDC(window_, context_);
}

TEXTMETRICA MeasuringContext::Metrics() const {
    TEXTMETRICA metrics{};
    GetTextMetricsA(context_, &metrics);
    return metrics;
}

int MeasuringContext::WidthOf(const std::string& text) const {
    SIZE size{};
    GetTextExtentPoint32A(context_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace kw
