#include <algorithm>

#include "wizard/controls/report_list.h"

namespace kw {
namespace {

constexpr int kDisabledBoxImage = 3;

SIZE IconSizeOf(const ImageList& images) {
    int width = 0;
    int height = 0;
    if (images) ImageList_GetIconSize(images.Get(), &width, &height);
    return {width, height};
}

COLORREF ColourOr(LRESULT colour, int systemColour) {
    const auto value = static_cast<COLORREF>(colour);
    return value == CLR_NONE || value == CLR_DEFAULT ? GetSysColor(systemColour) : value;
}

void DrawLine(HDC context, const RECT& line) {
    FillRect(context, &line, GetSysColorBrush(COLOR_WINDOWTEXT));
}

}  // namespace

int CReportListCtrl::IconWidth() const {
    return IconSizeOf(smallImages_ ? smallImages_ : stateImages_).cx;
}

int CReportListCtrl::LeadingSpace(int column) const {
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const int gap = GetSystemMetrics(SM_CXFRAME);
    const bool hasBox = column == 0 && stateImages_;
    const int box = hasBox ? edge + IconWidth() : 0;
    if (ColumnHasImage(column)) return box + (hasBox ? gap : edge) + IconWidth() + gap;
    return column == 0 ? box : gap;
}

int CReportListCtrl::RowHeight() const {
    const LONG text = MeasuringContext(handle_, FontOf(handle_)).Metrics().tmHeight;
    return std::max(text, IconSizeOf(smallImages_).cy) + 2 * GetSystemMetrics(SM_CYBORDER);
}

int CReportListCtrl::CellsWidth(int column) const {
    int width = 2 * GetSystemMetrics(SM_CXEDGE);
    for (size_t object = 0; object < rows_.size(); ++object) {
        const int text = MeasuringContext(handle_, FontOfRow(rows_[object])).WidthOf(GetCellText(object, column));
        width = std::max(width, LeadingSpace(column) + text + 2 * GetSystemMetrics(SM_CXFRAME));
    }
    return width;
}

bool CReportListCtrl::AutoSizeColumn(int column) {
    if (column < 0 || column >= columnCount_ || (column != 0 && !ColumnHasImage(column))) return false;
    SetColumnWidth(column, CellsWidth(column));
    return true;
}

void CReportListCtrl::DrawItem(const DRAWITEMSTRUCT& item) const {
    if (item.itemData >= rows_.size()) return;
    const ReportRow& row = rows_[item.itemData];
    const bool selected = item.itemState & ODS_SELECTED;
    const COLORREF text =
        selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ColourOr(Send(LVM_GETTEXTCOLOR), COLOR_WINDOWTEXT);

    RECT cell = item.rcItem;
    for (int column = 0; column < columnCount_; ++column, cell.left = cell.right) {
        cell.right = cell.left + ColumnWidth(column);
        const int saved = SaveDC(item.hDC);
        IntersectClipRect(item.hDC, cell.left, cell.top, cell.right, cell.bottom);
        SelectObject(item.hDC, FontOfRow(row));
        SetTextColor(item.hDC, row.enabled ? text : GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(item.hDC, selected ? GetSysColor(COLOR_HIGHLIGHT) : ColourOr(Send(LVM_GETBKCOLOR), COLOR_WINDOW));
        DrawCell(item.hDC, item.itemData, column, cell);
        RestoreDC(item.hDC, saved);
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

void CReportListCtrl::DrawCell(HDC context, size_t object, int column, const RECT& cell) const {
    const ReportRow& row = rows_[object];
    const int gap = GetSystemMetrics(SM_CXFRAME);
    ExtTextOutA(context, 0, 0, ETO_OPAQUE, &cell, "", 0, nullptr);

    int x = cell.left + GetSystemMetrics(SM_CXEDGE);
    const auto drawImage = [&](const ImageList& images, int image) {
        const int y = (cell.top + cell.bottom - IconSizeOf(images).cy) / 2;
        if (image >= 0) ImageList_Draw(images.Get(), image, context, x, y, ILD_TRANSPARENT);
        x += IconWidth() + gap;
    };
    if (column == 0 && stateImages_) {
        const int box = row.enabled ? static_cast<int>(row.checkState) : kDisabledBoxImage;
        drawImage(stateImages_, row.checkState == CheckState::NoBox ? -1 : box);
    }
    if (ColumnHasImage(column)) drawImage(smallImages_, GetCellImage(object, column));

    RECT textArea{cell.left + LeadingSpace(column), cell.top, cell.right - gap, cell.bottom};
    if (textArea.left < textArea.right)
        DrawTextA(context, GetCellText(object, column).c_str(), -1, &textArea, GetColumnFormat(column));

    if (horizontalGrid_) DrawLine(context, {cell.left + 1, cell.bottom - 1, cell.right - 1, cell.bottom});
    if (verticalGrid_) DrawLine(context, {cell.right - 1, cell.top, cell.right, cell.bottom});
}

}  // namespace kw
