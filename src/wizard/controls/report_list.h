#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/gdi.h"
#include "ui/window.h"
#include "wizard/controls/labels.h"

namespace kw {

/// The values are the numbers of the state images.
enum class CheckState { NoBox, Unchecked, Checked };

struct Cell {
    int row;
    int column;
};

/// Tool tips are told apart by a number, which is never 0.
UINT_PTR ToolTipIdOf(Cell cell);
Cell CellOfToolTip(UINT_PTR id);

/// Where a list in report view is scrolled to, and how many of its rows fit in view.
struct ListView {
    int focus;
    int top;
    int perPage;
    int rows;
};

/// The row to which the list view moves the focus for an arrow key, Home, End, PageUp or PageDown, as it does that
/// itself; nothing for another key.
std::optional<int> RowOfKey(WPARAM key, const ListView& view);
/// Where such a key lands instead of on the greyed row `target`: the first enabled row beyond it. A page key that
/// finds none there stops on the last enabled row before it, as End does. Nothing when the focus is to stay.
std::optional<int> StepOverGreyed(const std::vector<bool>& enabled, WPARAM key, int focus, int target);

/// An owner-drawn list view in report view, with check boxes, bold and disabled rows, sorting and tool tips.
///
/// A subclass keeps the data. It is asked by `object`, the number of a row in the order in which the rows were
/// added; a `row` is a position on the screen and changes when the list is sorted.
class CReportListCtrl : public Window {
public:
    /// Takes over a list view of a dialog, which must have the style LVS_SHAREIMAGELISTS.
    void Attach(HWND listView);
    void AddColumn(std::string heading, int width, int alignment = LVCFMT_LEFT);
    void SetColumnWidth(int column, int width) const { Send(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)); }
    int TextWidth(const std::string& text) const;
    /// The text's width with a margin at either side, which a heading needs to show whole.
    int PaddedWidth(const std::string& text) const;
    /// The width that shows each cell of the column whole, with its box and image.
    int CellsWidth(int column) const;
    void SetBackground(COLORREF colour) const;
    void SetGridLines(bool horizontal, bool vertical);

    int RowCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
    /// A row that does not exist cannot be changed, and answers false or `NoBox`. A disabled row is grey and can
    /// be neither selected nor ticked.
    void SetRowEnabled(int row, bool enabled);
    void SetRowBold(int row, bool bold);
    void SetRowCheckState(int row, CheckState state);
    bool IsRowEnabled(int row) const;
    bool IsRowBold(int row) const;
    CheckState GetRowCheckState(int row) const;
    void RepaintRow(int row) const { Send(LVM_REDRAWITEMS, row, row); }

    std::vector<int> SelectedRows() const;
    /// Selects the row and gives it the focus.
    void SelectRow(int row) const;

    /// Ascending, or the other way round when the list is already sorted by this column.
    void SortByColumn(int column);
    /// Fits a column with images, or the first, to its widest text.
    bool AutoSizeColumn(int column);
    std::optional<Cell> HitTestCell(POINT point) const;

protected:
    static constexpr UINT kLeftFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

    /// Icon resources. The state icons are: unused, unchecked, checked, disabled; without them there are no boxes.
    void SetupImageLists(std::span<const int> stateIcons, std::span<const int> smallIcons);
    /// Appends a row for the next object and returns it.
    int AddRow();
    void DeleteAllRows();
    /// The row must exist.
    size_t GetRowObject(int row) const;

    virtual std::string GetCellText(size_t object, int column) const = 0;
    /// Negative, zero or positive, for the ascending order.
    virtual int CompareRows(size_t /*first*/, size_t /*second*/, int /*column*/) const { return 0; }
    virtual int GetCellImage(size_t /*object*/, int /*column*/) const { return -1; }
    virtual bool ColumnHasImage(int column) const { return column == 0 && smallImages_; }
    virtual UINT GetColumnFormat(int /*column*/) const { return kLeftFormat; }
    virtual std::string GetToolTipText(size_t /*object*/, int /*column*/) const { return {}; }
    virtual std::string GetEmptyListText() const { return {}; }
    /// False for a list whose state images are marks that only the program sets. Its rows start without one.
    virtual bool HasCheckBoxes() const { return static_cast<bool>(stateImages_); }
    /// The user has ticked or unticked the row.
    virtual void OnRowCheckChanged(int /*row*/) {}

private:
    struct ReportRow {
        bool enabled = true;
        bool bold = false;
        CheckState checkState = CheckState::Unchecked;
    };

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::optional<LRESULT> OnReflected(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::optional<LRESULT> OnOwnNotification(LPARAM lParam);
    bool OnChildNotification(LPARAM lParam);

    bool HasRow(int row) const { return row >= 0 && row < RowCount(); }
    template <typename Value>
    void ChangeRow(int row, Value ReportRow::*field, Value value);
    bool OnClick();
    bool OnSpaceBar();
    bool StepOverDisabledRows(WPARAM key) const;
    void ToggleCheck(int row);
    void RefreshEmptyLabel();
    void FollowMouse(POINT point);
    void Remeasure();

    // In report_list_drawing.cpp.
    int IconWidth() const;
    int LeadingSpace(int column) const;
    int ColumnWidth(int column) const { return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, column)); }
    HFONT FontOfRow(const ReportRow& row) const { return row.bold ? boldFont_.Get() : FontOf(handle_); }
    int RowHeight() const;
    void DrawItem(const DRAWITEMSTRUCT& item) const;
    void DrawCell(HDC context, size_t object, int column, const RECT& cell) const;

    std::vector<ReportRow> rows_;
    int columnCount_ = 0;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool horizontalGrid_ = false;
    bool verticalGrid_ = false;
    ImageList stateImages_;
    ImageList smallImages_;
    Font boldFont_;
    CColorLabel emptyLabel_;
    WindowRef toolTip_;
    UINT_PTR toolTipId_ = 0;
};

}  // namespace kw
