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
