// The real engine runs the real sample setup program.

#include "base/file.h"
#include "base/message_loop.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/error_record.h"
#include "install/engine/install_engine.h"
#include "install/engine/setup_command.h"
#include "install/scenario/reboot_actions.h"
#include "install/scenario/scenario_document.h"
#include "message_collector.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

namespace {

/// Starts a run whose program folder has the sample program in each kind, as "5\Setup.exe" and so on.
std::string StartEngineRun(const std::string& silentInstall = "") {
    ReleaseAppContext();
    ReleaseInstallList();
    ReleaseErrorRecord();
    CloseInstallLog();
    const std::string folder = StartRun();
    const std::string program = FileBytes(BuildPath("samples\\Setup.exe"));
    for (const std::string kind : {"5", "6", "7"}) {
        PutFile(folder + kind + "\\Setup.exe", program);
        PutFile(folder + kind + "\\Setup.ini", "[Startup]\nScriptVer=" + kind + ".00\n");
    }
    PutFile(folder + "5\\_sys1.cab", "");
    PutFile(folder + "KW.INI", "[SilentInstall]\n" + silentInstall);
    GetAppContext().ReadSilentInstallSettings();
    REQUIRE(SetCurrentDirectoryA(folder.c_str()));
    return folder;
}

std::string Sample(const std::string& steps = "", const std::string& kind = "6") {
    return kind + "\\Setup.exe %INSTMSGPARAM% " + steps;
}

InstallItem& AddItem(const std::string& name, const std::string& setup = "") {
    const ComponentValues values{
        .section = "Install." + name, .componentName = name, .oneInstall = "OFF", .setup = setup};
    return GetInstallList().AddInstallItem({.asRead = values, .resolved = values, .checked = true});
}

/// Counts the messages that say that a run is over.
struct OwnerWindow : Window {
    OwnerWindow() { REQUIRE(Create({})); }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KW_STEPDONE) ++ends;
        return Window::OnMessage(message, wParam, lParam);
    }

    int ends = 0;
};

/// Runs every pending item, stops after one that failed or was cancelled, and notes what the engine tells it.
class Installer : public CInstallEngine {
public:
    explicit Installer(int passCount = 1) : CInstallEngine(GetInstallList(), passCount) { CountPendingItems(); }

    void Start() {
        events.clear();
        owner.ends = 0;
        StartEngine(owner.Handle());
    }

    void PumpUntil(const std::function<bool()>& condition) const {
        REQUIRE(WaitUntil([&] {
            PumpMessages();
            return condition();
        }));
    }

    /// The events, once the run is over.
    std::string Finish() const {
        PumpUntil([&] { return owner.ends > 0; });
        CHECK(owner.ends == 1);
        return Join(events, " ");
    }

    std::string Run() {
        Start();
        return Finish();
    }

    OwnerWindow owner;
    Strings events;
    Completion completion = Completion::Reported;
    /// The window that %INSTMSGPARAM% named for each program.
    std::vector<WindowRef> reportWindows;

protected:
    bool BeginItem(InstallItem* item, int) override {
        if (!item || !item->IsPending()) return false;
        reportWindows.emplace_back(GetAppContext().GetEngineWindow());
        SetSetupCommand(BuildSetupCommand(ExpandForSection(item->asRead.setup, item->Key()), true), completion);
        if (ItemIsTQXNDependent(*item)) MarkDependentItem();
        return true;
    }

    void OnItemDone(InstallItem& item, int, ReportFlags flags) override {
        events.push_back(item.asRead.componentName + (flags.bits ? Format("=%lx", flags.bits) : ""));
        if (flags.Has(ReportFlag::Failed) || flags.Has(ReportFlag::Cancelled)) return Stop();
        CountItemDone();
        if (flags.Has(ReportFlag::RebootAtEnd)) GetAppContext().SetForcedRebootAtEnd();
        if (flags.Has(ReportFlag::RebootAtEnd) || flags.Has(ReportFlag::RebootBeforeRest)) {
            GetAppContext().SetRebootBeforeRest();
        }
    }

    void OnItemProgress(InstallItem&, int percent) override { events.push_back(Format("%d%%", percent)); }
    void OnChildText(const std::string& text) override { events.push_back("'" + text + "'"); }

    void OnRunComplete() override { End("complete"); }
    void OnRunStopped() override { End("stopped"); }
    void OnRunCancelled() override { End("cancelled"); }

private:
    void End(const char* how) {
        events.push_back(Format("%s:%d", how, static_cast<int>(GetAppContext().GetExitCode())));
        Owner().Post(WM_KW_STEPDONE);
    }
};

/// Runs nothing, but notes each step and can cut the walk short.
struct Walker : Installer {
    Walker() : Installer(3) {}

    bool BeginItem(InstallItem* item, int pass) override {
        events.push_back((item ? item->asRead.componentName : "-") + std::to_string(pass));
        if (events.back() == endPassAt) EndPass();
        if (events.back() == endAllAt) EndAllPasses();
        if (events.back() == stopAt) Stop();
        return false;
    }

    std::string endPassAt, endAllAt, stopAt;
};

}  // namespace

TEST_CASE("the engine walks every item in every pass until it is told otherwise") {
    Walker walker;
    CHECK(walker.Run() == "-0 -1 -2 complete:0");
    AddItem("A");
    AddItem("B");
    CHECK(walker.Run() == "A0 B0 A1 B1 A2 B2 complete:0");
    walker.endPassAt = "A1";
    CHECK(walker.Run() == "A0 B0 A1 A2 B2 complete:0");
    walker.stopAt = "B0";
    CHECK(walker.Run() == "A0 B0 stopped:0");
    // A stop at the very last item is no complete run either.
    walker.stopAt = "B2";
    CHECK(walker.Run() == "A0 B0 A1 A2 B2 stopped:0");
    walker.endAllAt = "A0";
    CHECK(walker.Run() == "A0 complete:0");
}

TEST_CASE("programs of every kind get their arguments and report back") {
    for (const std::string kind : {"5", "6", "7"}) {
        CAPTURE(kind);
        StartEngineRun();
        const InstallItem& first = AddItem("A", Sample("-record a-1.txt -text \"表 -x\" -progress 40", kind));
        const InstallItem& second = AddItem("B", Sample("-copy a-1.txt copy.txt -report 10004 77", kind));
        Installer installer;
        CHECK(installer.Run() == "'表 -x' 40% A B=10004 complete:0");

        const std::string address =
            Format("+W:%08lx +M:004c8 +skip", HandleToUlong(installer.reportWindows.at(0).Handle()));
        CHECK(FileBytes("copy.txt") == (kind == "7" ? "/z\"" + address + "\" /record a-1.txt /text \"表 -x\" /progress"
                                                    : address + " -record a-1.txt -text \"表 -x\" -progress") +
                                           " 40\r\n");
        CHECK((first.runMark && first.ended && !first.askedForReboot));
        CHECK((second.askedForReboot && second.result == 77));
        CHECK((GetAppContext().GetWarningFlag() && GetAppContext().IsRebootRequired()));
    }
}

TEST_CASE("a program that fails or cannot be started is a failed item") {
    const std::string folder = StartEngineRun();
    const InstallItem& failing = AddItem("A", Sample("/action \"a.exe -x\" /copy missing.txt copy.txt"));
    AddItem("B", "none\\Setup.exe /s");
    PutFile(folder + "7\\Setup.exe", "not a program");
    AddItem("C", Sample("", "7"));
    AddItem("D", Sample());
    Installer installer;
    CHECK(installer.Run() == "A=1 stopped:0");
    CHECK(failing.result == 2);
    CHECK(ReadProfileValue(GetAppContext().GetTempFolder() + kRebootActionFile, "ActionAfterReboot", "Action1") ==
          "a.exe -x");
    CHECK_FALSE(GetAppContext().GetWarningFlag());

    CHECK(installer.Run() == "B=1 stopped:1067");
    CHECK(GetAppContext().GetWarningFlag());
    CHECK(GetErrorRecord().GetErrorMessage() ==
          "The setup program could not be run. ''" + folder + "NONE\\SETUP.EXE /s +skip''");
    CHECK(GetErrorRecord().GetErrorDetail().starts_with("30#"));

    installer.completion = Completion::NotAwaited;
    CHECK(installer.Run() == "C=1 stopped:1067");
}

TEST_CASE("a program that is asked to stop reports that it was cancelled") {
    StartEngineRun();
    const InstallItem& item = AddItem("A", Sample("/stoppable /waitevent never"));
    AddItem("B", Sample());
    Installer installer;
    installer.Start();
    installer.PumpUntil([&] { return item.stopWindow != nullptr; });
    WindowRef(item.stopWindow).Post(item.stopMessage, 1);
    CHECK(installer.Finish() == "A=2 stopped:0");
}

TEST_CASE("a watched program that ends without its report fails its item, once") {
    const std::pair<std::string, std::string> cases[] = {{"/exit", "A=1 stopped:0"},
                                                         {"/progress 50 /exit", "50% A=1 stopped:0"}};
    for (const auto& [steps, expected] : cases) {
        CAPTURE(steps);
        StartEngineRun();
        const InstallItem& item = AddItem("A", Sample(steps));
        AddItem("B", Sample());
        Installer installer;
        CHECK(installer.Run() == expected);
        installer.reportWindows.at(0).Post(WM_KW_ITEMDONE);
        CHECK(installer.Finish() == expected);
        CHECK(item.runMark);
        CHECK(
            Contains(FileBytes(GetAppContext().GetLogFile()), "'A' ended without its report.\r\n    Exit code=0\r\n"));
    }
}

TEST_CASE("an after-reboot action ends with its report or with its process, whichever comes first") {
    StartEngineRun();
    const InstallItem& plain = AddItem("A", SystemFolder() + "cmd.exe /c exit 7 %INSTMSGPARAM%");
    AddItem("B", Sample("/report 4 5 /waitfile go"));
    AddItem("C", Sample("/progress 30 /exit", "5"));
    Installer installer;
    installer.completion = Completion::ReportedOrEnded;
    CHECK(installer.Run() == "A B=4 30% C complete:0");
    CHECK(plain.result == 7);
    const std::string log = FileBytes(GetAppContext().GetLogFile());
    CHECK_MESSAGE(Contains(log, "'A' has ended.\r\n    Exit code=7\r\n"), log);
    CHECK_MESSAGE(Contains(log, "'C' has ended.\r\n    Exit code=0\r\n"), log);
    CHECK_FALSE(Contains(log, "'B'"));
    PutFile(".\\go", "");
}

TEST_CASE("a program that hands over is waited for by its report alone") {
    for (const std::string& setup : {Sample("/record gone /exit", "5"), Sample("/release /record gone /exit")}) {
        CAPTURE(setup);
        StartEngineRun();
        AddItem("A", setup);
        AddItem("B", setup);
        Installer installer;
        installer.Start();
        installer.PumpUntil([&] { return PathExists("gone"); });
        const Process second("6\\Setup.exe", ExpandForSection("%INSTMSGPARAM%", ""));
        installer.PumpUntil([&] { return !installer.events.empty(); });

        // Nobody will report for the second item, and a cancel must not wait for that.
        GetAppContext().SetExitCode(ExitCode::Cancelled);
        CHECK(installer.Finish() == "A cancelled:1223");
    }
}

TEST_CASE("a cancel waits for a second process that has named its window") {
    StartEngineRun();
    const InstallItem& item = AddItem("A", Sample("/record gone /exit", "5"));
    AddItem("B", Sample());
    Installer installer;
    installer.Start();
    installer.PumpUntil([&] { return PathExists("gone"); });
    const Process second("6\\Setup.exe", ExpandForSection("%INSTMSGPARAM% /stoppable /waitevent never", ""));
    installer.PumpUntil([&] { return item.stopWindow != nullptr; });

    GetAppContext().SetExitCode(ExitCode::Cancelled);
    installer.Send(WM_TIMER);
    WindowRef(item.stopWindow).Post(item.stopMessage, 1);
    CHECK(installer.Finish() == "A=2 stopped:1223");
}

TEST_CASE("a program that lingers after its report does not hold up or disturb the next") {
    StartEngineRun();
    AddItem("A", Sample("/report 0 0 /waitfile next /record gone"));
    AddItem("B", Sample("/record next /waitfile gone /progress 1"));
    CHECK(Installer().Run() == "A 1% B complete:0");
}

TEST_CASE("a report that comes to an ended item's window is logged, and ends no other item") {
    const struct {
        /// A's program, and the one that reports once more, after B has started.
        std::string first;
        Completion completion;
    } cases[] = {
        {Sample("/report 0 0 /waitfile bstarted /report 1 9 /record straysent"), Completion::Reported},
        // The command ends at once, and what it started holds on to A's window.
        {SystemFolder() +
             "cmd.exe /c start 6\\Setup.exe /waitfile bstarted /report 1 9 /record straysent %INSTMSGPARAM%",
         Completion::ReportedOrEnded},
    };
    for (const auto& [first, completion] : cases) {
        CAPTURE(first);
        StartEngineRun();
        AddItem("A", first);
        AddItem("B", Sample("/record bstarted /waitfile straysent /report 10000 3"));
        Installer installer;
        installer.completion = completion;
        CHECK(installer.Run() == "A B=10000 complete:0");
        REQUIRE(installer.reportWindows.size() == 2);
        CHECK(installer.reportWindows[0].Handle() != installer.reportWindows[1].Handle());
        const std::string log = FileBytes(GetAppContext().GetLogFile());
        CHECK_MESSAGE(Contains(log, "A report for 'A' came after its end and was ignored.\r\n    Report=1#9\r\n"), log);
    }
}

TEST_CASE("a program that cannot report is done when it ends, and can be left running") {
    StartEngineRun();
    AddItem("A", "5\\Setup.exe /sleep 300 /record first");
    AddItem("B", "6\\Setup.exe /copy first second");
    AddItem("C", "7\\Setup.exe /record third /waitfile go /record survived");
    Installer installer;
    installer.Start();
    installer.PumpUntil([&] { return PathExists("third"); });
    CHECK(PathExists("second"));
    GetAppContext().SetExitCode(ExitCode::Cancelled);
    CHECK(installer.Finish() == "A B cancelled:1223");
    PutFile(".\\go", "");
    CHECK(WaitUntil([] { return PathExists("survived"); }));
}

TEST_CASE("an earlier program's reports are not taken for those of a program that cannot report") {
    StartEngineRun();
    AddItem("A", "6\\Setup.exe /record started /waitfile go");
    Installer installer;
    installer.Start();
    installer.PumpUntil([&] { return PathExists("started"); });
    installer.reportWindows.at(0).Send(WM_KW_RELEASEWAIT);
    installer.reportWindows.at(0).Send(WM_KW_ITEMDONE, static_cast<WPARAM>(ReportFlag::Failed));
    PutFile(".\\go", "");
    CHECK(installer.Finish() == "A complete:0");
}

TEST_CASE("a program that is not awaited is done once it has started") {
    StartEngineRun();
    AddItem("A", Sample("/waitfile go /report 1 0 /record gone"));
    Installer installer;
    installer.completion = Completion::NotAwaited;
    CHECK(installer.Run() == "A complete:0");
    PutFile(".\\go", "");
    installer.PumpUntil([&] { return PathExists("gone"); });
    CHECK(installer.Finish() == "A complete:0");
}

TEST_CASE("reboot requests end the run early where the rules say so") {
    const std::string forced = "ForceReboot=ON\n";
    const std::string dependants = forced + "DependTQXNComponent=";
    const struct {
        std::string settings;
        /// The flags that A, B and C report.
        Strings flags;
        bool lastIsDriver;
        std::string expected;
    } cases[] = {
        {"", {"10000", "0", "0"}, false, "A=10000 B C complete:0"},
        {"", {"20000", "0", "0"}, false, "A=20000 complete:3010"},
        {"", {"0", "40000", "0"}, false, "A B=40000 complete:3010"},
        {"", {"0", "0", "70000"}, false, "A B C=70000 complete:0"},
        {forced, {"10000", "0", "0"}, false, "A=10000 complete:3010"},
        {forced, {"0", "0", "30000"}, false, "A B C=30000 complete:0"},
        {forced, {"0", "0", "50000"}, false, "A B C=50000 complete:3010"},
        {dependants + "A,B", {"0", "10000", "0"}, true, "A B=10000 C complete:0"},
        {dependants + "A,B", {"0", "10000", "0"}, false, "A B=10000 complete:3010"},
        {dependants + "A,B", {"10000", "0", "0"}, true, "A=10000 complete:3010"},
        {dependants + "A", {"10000", "0", "0"}, true, "A=10000 B complete:3010"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.settings);
        StartEngineRun(c.settings);
        AddItem("A", Sample("/report " + c.flags[0] + " 0"));
        AddItem("B", Sample("/report " + c.flags[1] + " 0"));
        AddItem("C", Sample("/report " + c.flags[2] + " 0" + (c.lastIsDriver ? " %INPUTFILE%" : "")));
        CHECK(Installer(2).Run() == c.expected);
    }
}

TEST_CASE("a child's text is read within its stated size") {
    StartEngineRun();
    AddItem("A", Sample("/record started /waitfile go"));
    Installer installer;
    installer.Start();
    installer.PumpUntil([&] { return PathExists("started"); });
    char text[] = "abcdef";
    for (COPYDATASTRUCT data : {COPYDATASTRUCT{0, 3, text}, {0, sizeof text, text}, {0, 0, nullptr}}) {
        installer.reportWindows.at(0).Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
    PutFile(".\\go", "");
    CHECK(installer.Finish() == "'abc' 'abcdef' '' A complete:0");
}

TEST_CASE("the start message is shown, but not again after a reboot") {
    StartRun();
    GetScenario().Records().generics = {{.startMessage = "earlier"}, {.startMessage = "開始 %OS%"}};
    const MessageCollector messages;
    Installer().Run();
    GetAppContext().SetRunFlags({.continued = true});
    Installer().Run();
    CHECK(messages.Texts() == Strings{"開始 Win2k"});
}
