#include "wizard/controls/report_list.h"

#include <windowsx.h>

#include <algorithm>

#include "base/text.h"
#include "ui/notification.h"

namespace kw {
namespace {

constexpr int kIconSize = 16;
constexpr int kColumnBits = 10;
constexpr UINT_PTR kEmptyLabelId = 0xFFFF;

ImageList LoadIcons(std::span<const int> ids) {
    if (ids.empty()) return {};
    ImageList images(ImageList_Create(kIconSize, kIconSize, ILC_MASK, static_cast<int>(ids.size()), 1));
    for (const int id : ids) {
        const Owned<HICON, DestroyIcon> icon(static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, kIconSize, kIconSize, 0)));
        ImageList_AddIcon(images.Get(), icon.Get());
    }
    return images;
}

template <typename Record>
LPARAM ToParameter(const Record& record) {
    return reinterpret_cast<LPARAM>(&record);
}

void CopyCut(std::span<char> buffer, const std::string& text) {
    if (!buffer.empty()) static_cast<void>(SetFieldText(buffer, Truncate(text, buffer.size() - 1)));
}

}  // namespace

UINT_PTR ToolTipIdOf(Cell cell) {
    return (static_cast<UINT_PTR>(cell.row) << kColumnBits | (cell.column & ((1 << kColumnBits) - 1))) + 1;
}

Cell CellOfToolTip(UINT_PTR id) {
    return {static_cast<int>((id - 1) >> kColumnBits), static_cast<int>((id - 1) & ((1 << kColumnBits) - 1))};
}

std::optional<int> RowOfKey(WPARAM key, const ListView& view) {
    const int bottom = view.top + std::max(view.perPage, 1) - 1;
    switch (key) {
        case VK_UP: return view.focus - 1;
        case VK_DOWN: return view.focus + 1;
        case VK_HOME: return 0;
        case VK_END: return view.rows - 1;
        // The first press goes to the edge of the view, the next ones a page further, each keeping the row that
        // was at the edge in view.
        case VK_PRIOR: return std::max(view.focus == view.top ? view.top - (bottom - view.top) : view.top, 0);
        case VK_NEXT: return std::min(view.focus == bottom ? bottom + (bottom - view.top) : bottom, view.rows - 1);
        default: return {};
    }
}

std::optional<int> StepOverGreyed(const std::vector<bool>& enabled, WPARAM key, int focus, int target) {
    const auto rows = static_cast<int>(enabled.size());
    const int step = key == VK_DOWN || key == VK_HOME || key == VK_NEXT ? 1 : -1;
    for (int row = target; row >= 0 && row < rows; row += step) {
        if (enabled[row]) return row;
    }
    if (key != VK_PRIOR && key != VK_NEXT) return {};
    for (int row = target - step; row != focus && row >= 0 && row < rows; row -= step) {
        if (enabled[row]) return row;
    }
    return {};
}

// Setting up

void CReportListCtrl::Attach(HWND listView) {
    Subclass(listView);
    const LONG style = GetWindowLongA(handle_, GWL_STYLE) & ~(LVS_TYPEMASK | LVS_SORTASCENDING | LVS_SORTDESCENDING);
    SetWindowLongA(handle_, GWL_STYLE, style | LVS_REPORT | LVS_OWNERDRAWFIXED);
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    toolTip_ = WindowRef(CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, handle_,
                                         nullptr, GetModuleHandleA(nullptr), nullptr));
    Remeasure();
    RefreshEmptyLabel();
}

void CReportListCtrl::AddColumn(std::string heading, int width, int alignment) {
    const LVCOLUMNA column{LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, alignment, width, heading.data()};
    Send(LVM_INSERTCOLUMNA, columnCount_++, ToParameter(column));
}

int CReportListCtrl::TextWidth(const std::string& text) const {
    return static_cast<int>(Send(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int CReportListCtrl::PaddedWidth(const std::string& text) const {
    const int margin =
        2 * MeasuringContext(handle_, static_cast<HFONT>(GetStockObject(SYSTEM_FONT))).Metrics().tmAveCharWidth;
    return TextWidth(text) + margin;
}

void CReportListCtrl::SetBackground(COLORREF colour) const {
    Send(LVM_SETBKCOLOR, 0, colour);
    Send(LVM_SETTEXTBKCOLOR, 0, colour);
}

void CReportListCtrl::SetGridLines(bool horizontal, bool vertical) {
    horizontalGrid_ = horizontal;
    verticalGrid_ = vertical;
}

void CReportListCtrl::SetupImageLists(std::span<const int> stateIcons, std::span<const int> smallIcons) {
    stateImages_ = LoadIcons(stateIcons);
    smallImages_ = LoadIcons(smallIcons);
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(smallImages_.Get()));
    Remeasure();
}

void CReportListCtrl::Remeasure() {
    boldFont_ = MakeBoldFont(FontOf(handle_));
    // The control asks for its row height only when it is created or resized.
    RECT area{};
    GetWindowRect(handle_, &area);
    const WINDOWPOS same{handle_,
                         nullptr,
                         0,
                         0,
                         area.right - area.left,
                         area.bottom - area.top,
                         SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER};
    Send(WM_WINDOWPOSCHANGED, 0, ToParameter(same));
}

// Rows

int CReportListCtrl::AddRow() {
    const LVITEMA item{.mask = LVIF_TEXT | LVIF_PARAM,
                       .iItem = RowCount(),
                       .pszText = LPSTR_TEXTCALLBACKA,
                       .lParam = static_cast<LPARAM>(rows_.size())};
    rows_.push_back({.checkState = HasCheckBoxes() ? CheckState::Unchecked : CheckState::NoBox});
    const auto row = static_cast<int>(Send(LVM_INSERTITEMA, 0, ToParameter(item)));
    RefreshEmptyLabel();
    return row;
}

void CReportListCtrl::DeleteAllRows() {
    Send(LVM_DELETEALLITEMS);
    rows_.clear();
    RefreshEmptyLabel();
}

size_t CReportListCtrl::GetRowObject(int row) const {
    LVITEMA item{.mask = LVIF_PARAM, .iItem = row};
    Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

template <typename Value>
void CReportListCtrl::ChangeRow(int row, Value ReportRow::*field, Value value) {
    if (HasRow(row) && std::exchange(rows_[GetRowObject(row)].*field, value) != value) RepaintRow(row);
}

void CReportListCtrl::SetRowEnabled(int row, bool enabled) {
    ChangeRow(row, &ReportRow::enabled, enabled);
}

void CReportListCtrl::SetRowBold(int row, bool bold) {
    ChangeRow(row, &ReportRow::bold, bold);
}

void CReportListCtrl::SetRowCheckState(int row, CheckState state) {
    ChangeRow(row, &ReportRow::checkState, state);
}

bool CReportListCtrl::IsRowEnabled(int row) const {
    return HasRow(row) && rows_[GetRowObject(row)].enabled;
}

bool CReportListCtrl::IsRowBold(int row) const {
    return HasRow(row) && rows_[GetRowObject(row)].bold;
}

CheckState CReportListCtrl::GetRowCheckState(int row) const {
    return HasRow(row) ? rows_[GetRowObject(row)].checkState : CheckState::NoBox;
}

std::vector<int> CReportListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < RowCount(); ++row) {
        if (Send(LVM_GETITEMSTATE, row, LVIS_SELECTED)) rows.push_back(row);
    }
    return rows;
}

void CReportListCtrl::SelectRow(int row) const {
    constexpr UINT kState = LVIS_SELECTED | LVIS_FOCUSED;
    Send(LVM_SETITEMSTATE, row, ToParameter(LVITEMA{.state = kState, .stateMask = kState}));
}

void CReportListCtrl::SortByColumn(int column) {
    if (column < 0 || column >= columnCount_) return;
    sortAscending_ = column != sortColumn_ || !sortAscending_;
    sortColumn_ = column;
    struct Sorter {
        static int CALLBACK Compare(LPARAM first, LPARAM second, LPARAM self) {
            const auto* list = reinterpret_cast<const CReportListCtrl*>(self);
            const int order = list->CompareRows(first, second, list->sortColumn_);
            return list->sortAscending_ ? order : -order;
        }
    };
    // Typed, so that the compiler holds the function to the list view's calling convention before the cast hides it.
    const PFNLVCOMPARE compare = Sorter::Compare;
    Send(LVM_SORTITEMS, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(compare));
}

void CReportListCtrl::RefreshEmptyLabel() {
    if (!rows_.empty() && emptyLabel_) DestroyWindow(emptyLabel_.Handle());
    const std::string text = rows_.empty() && !emptyLabel_ ? GetEmptyListText() : "";
    if (text.empty()) return;
    RECT area{};
    GetClientRect(handle_, &area);
    emptyLabel_.Subclass(CreateWindowExA(
        0, "Static", ("\n\n" + text).c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | SS_CENTER, 0, 0, area.right,
        area.bottom, handle_, reinterpret_cast<HMENU>(kEmptyLabelId), GetModuleHandleA(nullptr), nullptr));
    SetWindowPos(emptyLabel_.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

// Mouse and keyboard

std::optional<Cell> CReportListCtrl::HitTestCell(POINT point) const {
    for (auto row = static_cast<int>(Send(LVM_GETTOPINDEX)); row < RowCount(); ++row) {
        RECT area{LVIR_BOUNDS};
        Send(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&area));
        if (point.y < area.top) break;
        for (int column = 0; point.y < area.bottom && column < columnCount_; ++column) {
            area.left += ColumnWidth(column);
            if (point.x < area.left) return Cell{row, column};
        }
    }
    return {};
}

bool CReportListCtrl::OnClick() {
    const DWORD position = GetMessagePos();
    POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ScreenToClient(handle_, &point);
    const std::optional<Cell> cell = HitTestCell(point);
    if (!cell) return false;
    const int boxEnd = IconWidth() + GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXFRAME);
    if (point.x + GetScrollPos(handle_, SB_HORZ) <= boxEnd) ToggleCheck(cell->row);
    return !IsRowEnabled(cell->row);
}

bool CReportListCtrl::OnSpaceBar() {
    const std::vector<int> selected = SelectedRows();
    if (!HasCheckBoxes() || selected.empty() || !Send(LVM_GETITEMSTATE, selected.front(), LVIS_FOCUSED)) return false;
    ToggleCheck(selected.front());
    return true;
}

/// A disabled row refuses the selection, so the control's own handling of these keys would leave no row selected.
bool CReportListCtrl::StepOverDisabledRows(WPARAM key) const {
    const ListView view{static_cast<int>(Send(LVM_GETNEXTITEM, -1, LVNI_FOCUSED)),
                        static_cast<int>(Send(LVM_GETTOPINDEX)), static_cast<int>(Send(LVM_GETCOUNTPERPAGE)),
                        RowCount()};
    const std::optional<int> target = RowOfKey(key, view);
    if (!target || !HasRow(*target)) return false;
    // Where a page key goes depends on the version of the list view, and the row computed here must be the one.
    const bool isPageKey = key == VK_PRIOR || key == VK_NEXT;
    if (IsRowEnabled(*target) && !isPageKey) return false;

    std::vector<bool> enabled;
    for (int row = 0; row < view.rows; ++row) enabled.push_back(IsRowEnabled(row));
    // Without a greyed row the list view's own handling is right, and it also widens a choice of several rows.
    if (std::ranges::find(enabled, false) == enabled.end()) return false;
    const std::optional<int> row = enabled[*target] ? target : StepOverGreyed(enabled, key, view.focus, *target);
    if (!row) return true;
    Send(LVM_SETITEMSTATE, -1, ToParameter(LVITEMA{.stateMask = LVIS_SELECTED}));
    SelectRow(*row);
    Send(LVM_ENSUREVISIBLE, *row);
    return true;
}

void CReportListCtrl::ToggleCheck(int row) {
    const CheckState state = GetRowCheckState(row);
    if (!HasCheckBoxes() || state == CheckState::NoBox || !IsRowEnabled(row)) return;
    SetRowCheckState(row, state == CheckState::Checked ? CheckState::Unchecked : CheckState::Checked);
    OnRowCheckChanged(row);
}

/// The tool tip has one tool at a time, which is replaced whenever the mouse enters another cell.
void CReportListCtrl::FollowMouse(POINT point) {
    const std::optional<Cell> cell = HitTestCell(point);
    const UINT_PTR id = cell ? ToolTipIdOf(*cell) : 0;
    if (id == toolTipId_) return;
    TTTOOLINFOA tool{static_cast<UINT>(TTTOOLINFOA_V1_SIZE), 0, handle_, std::exchange(toolTipId_, id)};
    toolTip_.Send(TTM_DELTOOLA, 0, ToParameter(tool));
    if (!cell) return;
    tool.uId = id;
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    GetClientRect(handle_, &tool.rect);
    toolTip_.Send(TTM_ADDTOOLA, 0, ToParameter(tool));
}

// Messages

LRESULT CReportListCtrl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && OnChildNotification(lParam)) return TRUE;
    if (message == WM_KEYDOWN && StepOverDisabledRows(wParam)) return 0;
    if (message == WM_MOUSEMOVE) {
        FollowMouse({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        toolTip_.Send(TTM_RELAYEVENT, 0, ToParameter(MSG{handle_, message, wParam, lParam}));
    }
    const LRESULT result = Window::OnMessage(message, wParam, lParam);
    if (message == WM_SETFONT) Remeasure();
    if (message == WM_SIZE && emptyLabel_) MoveWindow(emptyLabel_.Handle(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return result;
}

/// From the header and the tool tip.
bool CReportListCtrl::OnChildNotification(LPARAM lParam) {
    const auto header = ReadNotification<NMHDR>(lParam);
    if (header.code == HDN_DIVIDERDBLCLICKA || header.code == HDN_DIVIDERDBLCLICKW) {
        return AutoSizeColumn(ReadNotification<NMHEADERA>(lParam).iItem);
    }
    if ((header.code != TTN_NEEDTEXTA && header.code != TTN_NEEDTEXTW) || header.hwndFrom != toolTip_.Handle())
        return false;

    const Cell cell = CellOfToolTip(header.idFrom);
    const std::string text =
        header.idFrom != 0 && HasRow(cell.row) ? GetToolTipText(GetRowObject(cell.row), cell.column) : "";
    if (header.code == TTN_NEEDTEXTA) {
        auto answer = ReadNotification<NMTTDISPINFOA>(lParam);
        CopyCut(answer.szText, text);
        WriteNotification(lParam, answer);
    } else {
        auto answer = ReadNotification<NMTTDISPINFOW>(lParam);
        answer.szText[ToWide(text).copy(answer.szText, std::size(answer.szText) - 1)] = L'\0';
        WriteNotification(lParam, answer);
    }
    return true;
}

std::optional<LRESULT> CReportListCtrl::OnReflected(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = RowHeight(); return TRUE;
        case WM_DRAWITEM: DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_NOTIFY: return OnOwnNotification(lParam);
        default: return {};
    }
}

std::optional<LRESULT> CReportListCtrl::OnOwnNotification(LPARAM lParam) {
    switch (ReadNotification<NMHDR>(lParam).code) {
        case NM_CLICK:
            if (OnClick()) return TRUE;
            break;
        case LVN_KEYDOWN:
            if (ReadNotification<NMLVKEYDOWN>(lParam).wVKey == VK_SPACE && OnSpaceBar()) return TRUE;
            break;
        case LVN_ITEMCHANGING: {
            const auto change = ReadNotification<NMLISTVIEW>(lParam);
            if ((change.uNewState & LVIS_SELECTED) && HasRow(change.iItem) && !IsRowEnabled(change.iItem)) return TRUE;
            break;
        }
        case LVN_COLUMNCLICK: SortByColumn(ReadNotification<NMLISTVIEW>(lParam).iSubItem); return 0;
        case LVN_GETDISPINFOA: {
            const LVITEMA item = ReadNotification<NMLVDISPINFOA>(lParam).item;
            if ((item.mask & LVIF_TEXT) && item.pszText) {
                CopyCut({item.pszText, static_cast<size_t>(item.cchTextMax)},
                        GetCellText(GetRowObject(item.iItem), item.iSubItem));
            }
            return 0;
        }
    }
    return {};
}

}  // namespace kw
