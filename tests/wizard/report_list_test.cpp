// The list base on its own. Most of it is tested through the pages.
#include "wizard/controls/report_list.h"

#include "support/driver.h"
#include "ui/dialog.h"
#include "wizard/res/resource.h"

using namespace kw;
using namespace kw::test;

namespace {

struct WordList : CReportListCtrl {
    WordList() {
        InitCommonControls();
        REQUIRE(host.Create());
        Attach(host.Item(IDC_PRINTER_LIST).Handle());
        AddColumn("A", 60);
        AddColumn("B", 60);
    }
    void Fill(Strings newWords) {
        DeleteAllRows();
        words = std::move(newWords);
        for (size_t i = 0; i < words.size(); ++i) AddRow();
    }
    Strings Shown() const {
        Strings shown;
        for (int row = 0; row < RowCount(); ++row) shown.push_back(words[GetRowObject(row)]);
        return shown;
    }
    std::string GetCellText(size_t object, int) const override { return words[object]; }
    int CompareRows(size_t a, size_t b, int) const override { return words[a].compare(words[b]); }
    std::string GetToolTipText(size_t object, int column) const override {
        return words[object] + std::to_string(column);
    }
    std::string GetEmptyListText() const override { return "Nothing"; }

    Dialog host{IDD_PRINTERS};
    Strings words;
};

}  // namespace

TEST_CASE("a list sorts both ways, and a row's state moves with it") {
    WordList list;
    list.Fill({"b", "c", "a"});
    list.SetRowEnabled(1, false);
    list.SortByColumn(0);
    CHECK(list.Shown() == Strings{"a", "b", "c"});
    list.SortByColumn(0);
    CHECK(list.Shown() == Strings{"c", "b", "a"});
    list.SelectRow(0);
    CHECK(list.SelectedRows().empty());
    list.SortByColumn(1);
    CHECK(list.Shown() == Strings{"a", "b", "c"});
}

TEST_CASE("the arrow keys, Home and End step over disabled rows") {
    WordList list;
    list.Fill({"off", "a", "off", "off", "b", "c", "off"});
    for (const int row : {0, 2, 3, 6}) list.SetRowEnabled(row, false);
    const std::pair<int, int> keysAndRows[] = {{VK_DOWN, 1}, {VK_UP, 1},  {VK_DOWN, 4}, {VK_DOWN, 5}, {VK_DOWN, 5},
                                               {VK_HOME, 1}, {VK_END, 5}, {VK_UP, 4},   {VK_UP, 1}};
    for (const auto& [key, row] : keysAndRows) {
        list.Send(WM_KEYDOWN, key);
        CHECK(list.SelectedRows() == std::vector{row});
    }
}

TEST_CASE("the page keys go where the list view takes them, and step over disabled rows") {
    const ListView top{.focus = 1, .top = 0, .perPage = 5, .rows = 12};
    const ListView bottom{.focus = 4, .top = 0, .perPage = 5, .rows = 12};
    const ListView scrolled{.focus = 10, .top = 7, .perPage = 5, .rows = 12};
    const ListView atTop{.focus = 7, .top = 7, .perPage = 5, .rows = 12};
    const struct {
        WPARAM key;
        ListView view;
        int row;
    } moves[] = {{VK_NEXT, top, 4},     {VK_NEXT, bottom, 8},    {VK_NEXT, scrolled, 11}, {VK_PRIOR, top, 0},
                 {VK_PRIOR, bottom, 0}, {VK_PRIOR, scrolled, 7}, {VK_PRIOR, atTop, 3}};
    for (const auto& [key, view, row] : moves) {
        CAPTURE(key);
        CHECK(RowOfKey(key, view) == row);
    }
    CHECK_FALSE(RowOfKey(VK_SPACE, top));

    //                               0      1     2      3      4     5     6      7
    const std::vector<bool> enabled{false, true, false, false, true, true, false, false};
    const struct {
        WPARAM key;
        int focus;
        int target;
        std::optional<int> row;
    } landings[] = {{VK_NEXT, 1, 2, 4},  {VK_PRIOR, 4, 3, 1}, {VK_PRIOR, 4, 0, 1},
                    {VK_NEXT, 5, 7, {}}, {VK_NEXT, 4, 7, 5},  {VK_DOWN, 5, 6, {}},
                    {VK_UP, 1, 0, {}},   {VK_HOME, 4, 0, 1},  {VK_END, 1, 7, 5}};
    for (const auto& [key, focus, target, row] : landings) {
        CAPTURE(key);
        CAPTURE(target);
        CHECK(StepOverGreyed(enabled, key, focus, target) == row);
    }

    WordList list;
    const auto perPage = static_cast<int>(list.Send(LVM_GETCOUNTPERPAGE));
    REQUIRE(perPage >= 4);
    const int rows = 3 * perPage;
    list.Fill(Strings(rows, "w"));
    for (const int row : {0, 2, perPage - 1, perPage, rows - 2, rows - 1}) list.SetRowEnabled(row, false);
    list.SelectRow(1);
    const std::pair<WPARAM, int> keysAndRows[] = {
        {VK_NEXT, perPage + 1}, {VK_PRIOR, 1}, {VK_END, rows - 3}, {VK_NEXT, rows - 3}};
    for (const auto& [key, row] : keysAndRows) {
        CAPTURE(key);
        list.Send(WM_KEYDOWN, key);
        CHECK(list.SelectedRows() == std::vector{row});
    }
}

TEST_CASE("in a list without greyed rows the keys keep their own meaning, as Shift with a page key") {
    WordList list;
    const auto perPage = static_cast<int>(list.Send(LVM_GETCOUNTPERPAGE));
    REQUIRE(perPage >= 4);
    list.Fill(Strings(3 * perPage, "w"));
    list.SelectRow(1);
    BYTE keys[256] = {};
    REQUIRE(GetKeyboardState(keys));
    keys[VK_SHIFT] = 0x80;
    REQUIRE(SetKeyboardState(keys));
    list.Send(WM_KEYDOWN, VK_NEXT);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    // The printer list takes several rows, and Shift widens the choice to the row that the key reaches.
    CHECK(list.SelectedRows().size() == static_cast<size_t>(perPage - 1));
}

TEST_CASE("an empty list has its label, a divider fits its column, and a cell has its tool tip") {
    WordList list;
    constexpr int kLabel = 0xFFFF;
    CHECK(list.Item(kLabel).Text() == "\n\nNothing");
    const std::string longWord(100, 'w');
    list.Fill({"a", longWord});
    CHECK_FALSE(list.Item(kLabel));

    NMHEADERW divider{{reinterpret_cast<HWND>(list.Send(LVM_GETHEADER)), 0, HDN_DIVIDERDBLCLICKW}};
    list.Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&divider));
    CHECK(list.Send(LVM_GETCOLUMNWIDTH, 0) > list.TextWidth(longWord));

    CHECK(ToolTipIdOf({5, 2}) == 5123);
    int tips = 0;
    for (HWND tip = nullptr; (tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr));) {
        NMTTDISPINFOA request{{tip, ToolTipIdOf({0, 1}), TTN_NEEDTEXTA}};
        list.Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        tips += std::string(request.szText) == "a1";
    }
    CHECK(tips == 1);
}
