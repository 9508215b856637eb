#include "wizard/controls/labels.h"

namespace kw {

std::optional<LRESULT> CSolidLabel::OnReflected(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_CTLCOLORSTATIC || !brush_) return {};
    SetBkColor(reinterpret_cast<HDC>(wParam), colour_);
    return reinterpret_cast<LRESULT>(brush_.Get());
}

std::optional<LRESULT> CColorLabel::OnReflected(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_CTLCOLORSTATIC) return {};
    const auto context = reinterpret_cast<HDC>(wParam);
    SetBkColor(context, GetSysColor(COLOR_WINDOW));
    SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
    SelectObject(context, FontOf(GetParent(handle_)));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

}  // namespace kw
