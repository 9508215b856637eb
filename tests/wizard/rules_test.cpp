#include "support/run_context.h"
#include "wizard/controls/printer_list.h"
#include "wizard/pages/component_rules.h"
#include "wizard/pages/progress_page.h"
#include "wizard/pages/report_dialog.h"
#include "wizard/pages/run_order.h"

using namespace kw;
using namespace kw::test;

namespace {

InstallItem& AddItem(const std::string& name, const std::string& setup = "a.exe") {
    const ComponentValues values{
        .section = "Install." + name, .componentName = name, .oneInstall = "OFF", .setup = setup};
    return GetInstallList().AddInstallItem({.asRead = values, .resolved = values, .checked = true});
}

}  // namespace

TEST_CASE("a tick clears the rows that cannot be installed with it") {
    using enum ComponentMode;
    using Rows = std::vector<size_t>;
    const ComponentMode modes[] = {Ordinary, Ordinary, OneInstall, OneInstall, Exclusive, Exclusive};
    CHECK(RowsToUntick(modes, 0) == Rows{4, 5});
    CHECK(RowsToUntick(modes, 2) == Rows{3, 4, 5});
    CHECK(RowsToUntick(modes, 4) == Rows{0, 1, 2, 3, 5});
}

TEST_CASE("a OneInstall value other than ON and EXCLUSIVE is ordinary, but only OFF is ticked at first") {
    using enum ComponentMode;
    const struct {
        const char* value;
        ComponentMode mode;
        bool preselected;
    } cases[] = {{"OFF", Ordinary, true}, {"off", Ordinary, true},   {"YES", Ordinary, false},
                 {"", Ordinary, false},   {"on", OneInstall, false}, {"Exclusive", Exclusive, false}};
    for (const auto& [value, mode, preselected] : cases) {
        CAPTURE(std::string(value));
        InstallItem item = AddItem("Driver", "%INPUTFILE%");
        item.resolved.oneInstall = value;
        item.resolved.custom = "ON";
        CHECK(GetComponentMode(item) == mode);
        // Whatever may be installed together with others goes to the driver installer when it names its file.
        CHECK(ItemNeedsInputFile(item) == (mode == Ordinary));
        CHECK(ItemIsPreselected(item) == preselected);
    }
}

TEST_CASE("sizes add up unless one is unknown, and columns give way to the name") {
    CHECK(TotalSizeText(Strings{"1200", "300KB"}) == "1500");
    CHECK(TotalSizeText(Strings{"2000000000", "2000000000"}) == "4000000000");
    CHECK(TotalSizeText(Strings{"1200", "abc"}) == "");
    CHECK(FitComponentColumns(400, {50, 40, 60}, {100, 70, 30}) == ColumnWidths{270, 70, 60});
    CHECK(FitComponentColumns(400, {50, 40, 60}, {260, 80, 80}) == ColumnWidths{260, 70, 70});
    CHECK(FitComponentColumns(400, {50, 0, 60}, {900, 0, 80}) == ColumnWidths{340, 0, 60});
}

TEST_CASE("addresses sort by their numbers, and before names") {
    StartRun();
    const Strings ascending = {"9.255.255.255", "10.0.0.2", "10.0.0.10", "200.0.0.1", "alpha", "Beta"};
    for (size_t i = 1; i < ascending.size(); ++i) {
        CHECK_MESSAGE((CompareAddresses(ascending[i - 1], ascending[i]) < 0 &&
                       CompareAddresses(ascending[i], ascending[i - 1]) > 0),
                      ascending[i]);
    }
    CHECK(CompareAddresses("010.001.000.005", "10.1.0.5") == 0);
}

TEST_CASE("the progress page lists the steps in the order in which they run") {
    PutFile(StartRun() + "KW.INI", "[SilentInstall]\nDependTQXNComponent=Base\nLastComponent=Last\n");
    GetAppContext().ReadSilentInstallSettings();
    for (const char* name : {"Last", "Base", "RunOnce", "App", "RunOnce"}) AddItem(name);
    AddItem("Driver", "%INPUTFILE%");
    AddItem("Old", "%INPUTFILE%").isRemoval = true;
    AddItem("Done").runMark = true;

    for (const bool forced : {false, true}) {
        const ProgressPlan plan = PlanProgress(GetInstallList(), forced);
        Strings names;
        for (const InstallItem* item : plan.rows) names.push_back(item->resolved.componentName);
        CHECK(names == (forced ? Strings{"RunOnce", "App", "Base", "Old", "Driver", "Last"}
                               : Strings{"Last", "Base", "RunOnce", "App", "RunOnce", "Old", "Driver"}));
        CHECK(plan.steps == 6);
    }
}

TEST_CASE("the progress bar works with more steps than its 16 bits can count") {
    StartRun();
    InitCommonControls();
    for (int i = 0; i < 700; ++i) AddItem(std::to_string(i));
    CInstallProgressPage page;
    REQUIRE(page.Create());
    const WindowRef bar = page.Item(IDC_PROGRESS_BAR);
    page.SetProgress(350 * CInstallProgressPage::kUnitsPerStep);
    page.ShowChangesNow();
    CHECK(bar.Send(PBM_GETPOS) == bar.Send(PBM_GETRANGE) / 2);
    CHECK(bar.Send(PBM_GETPOS) > 0);
}

TEST_CASE("the progress list follows the current step, and its marks are not the user's to change") {
    StartRun();
    InitCommonControls();
    std::vector<InstallItem*> items;
    for (int i = 0; i < 40; ++i) items.push_back(&AddItem(std::to_string(i)));
    CInstallProgressPage page;
    REQUIRE(page.Create());
    const WindowRef list = page.Item(IDC_PROGRESS_LIST);
    CHECK((GetWindowLongA(list.Handle(), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) == WS_VSCROLL);
    for (int row = 0; row < 40; ++row) {
        page.SetCurrentProgressItem(*items[row], true);
        page.ShowChangesNow();
        const auto top = list.Send(LVM_GETTOPINDEX);
        CHECK((top <= row && row < top + list.Send(LVM_GETCOUNTPERPAGE)));
        page.SetCurrentProgressItem(*items[row], false);
    }

    CProgressListCtrl marks;
    Dialog host(IDD_PROGRESS);
    REQUIRE(host.Create());
    marks.Attach(host.Item(IDC_PROGRESS_LIST).Handle());
    marks.AddColumn("", 100);
    marks.SetRowCheckState(marks.AddItem(*items[0]), CheckState::Checked);
    marks.SelectRow(0);
    marks.Send(WM_KEYDOWN, VK_SPACE);
    CHECK(marks.GetRowCheckState(0) == CheckState::Checked);
}

TEST_CASE("a log too long for the report's box shows its end, from a whole line where it can, under a note") {
    CHECK(ReportBoxCapacity(OsKind::Win9x) < 0x10000u);
    for (const OsKind kind : {OsKind::Nt4, OsKind::Win2k, OsKind::Unsupported}) CHECK_FALSE(ReportBoxCapacity(kind));
    const std::string huge(300'000, 'x');
    CHECK(FitReportText(huge, std::nullopt, "N") == huge);

    const struct {
        std::string log;
        size_t capacity;
        std::string shown;
    } cases[] = {
        {"one\r\ntwo\r\n", 10, "one\r\ntwo\r\n"},
        {"first\r\nsecond\r\nthird\r\n", 20, "N\r\n\r\nsecond\r\nthird\r\n"},
        {"first\r\nsecond\r\nthird\r\n", 19, "N\r\n\r\nthird\r\n"},
        {"first\r\nsecond\r\nthird\r\n", 10, "N\r\n\r\nird\r\n"},
        // 表 ends in 0x5C; a cut between its bytes would leave a backslash or a stray lead byte.
        {"x表表表表", 8, "N\r\n\r\n表"},
        {"xx表表表表", 9, "N\r\n\r\n表表"},
    };
    for (const auto& [log, capacity, shown] : cases) {
        CAPTURE(log);
        CAPTURE(capacity);
        const std::string text = FitReportText(log, capacity, "N");
        CHECK(text == shown);
        CHECK(text.size() <= capacity);
    }
}
