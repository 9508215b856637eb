// Runs on a machine that is out of order.
#include "base/file.h"
#include "base/path.h"
#include "base/system.h"
#include "base/text.h"
#include "e2e/wizard/image.h"
#include "e2e/wizard/window_refusal.h"
#include "wizard/app/main_frame.h"

using namespace kw;
using namespace kw::test;

namespace {

/// While it lives, the processes that start refuse to create the windows of this class or title.
class WindowRefusal {
public:
    explicit WindowRefusal(const char* name) {
        REQUIRE(SetEnvironmentVariableA(kRefusedWindowVariable, name));
        const auto hook = library_.Find<HOOKPROC>(kRefusingHook);
        REQUIRE(static_cast<bool>(hook));
        hook_ = Owned<HHOOK, UnhookWindowsHookEx>(SetWindowsHookExA(WH_CBT, hook, GetModuleHandleA(path_.c_str()), 0));
        REQUIRE(hook_);
    }
    ~WindowRefusal() { SetEnvironmentVariableA(kRefusedWindowVariable, nullptr); }

private:
    const std::string path_ = BuildPath("tests\\e2e\\wizard\\window_refusal.dll");
    const Library library_{path_};
    Owned<HHOOK, UnhookWindowsHookEx> hook_;
};

}  // namespace

TEST_CASE("a start-up that cannot make its windows says so, and ends as aborted") {
    const struct {
        const char* window;
        bool afterHeader;
    } cases[] = {{kMainFrameClass, false}, {"Kitwrt", true}};
    for (const auto& [window, afterHeader] : cases) {
        CAPTURE(std::string(window));
        const Image image;
        image.SkipLicense();
        image.PutScenario(App("A"));
        PutFile(TempFolder() + "INTQXN.LOG", "An earlier run\r\n");
        const WindowRefusal refusal(window);
        const Process wizard = image.StartWizard();
        WaitForMessageBox("The environment of this PC could not be determined.").PressAndClose(IDOK);
        CHECK(wizard.WaitForExit() == 1067);
        const std::string log = LogText();
        CHECK_MESSAGE(log.ends_with("The environment of this PC could not be determined.|    Error code=40#1003||"),
                      log);
        // The log of this run was begun before the controller's window, and not yet before the main window.
        CHECK(log.starts_with("An earlier run|") == !afterHeader);
        CHECK(Contains(log, "install log") == afterHeader);
        CHECK(Calls().empty());
    }
}

TEST_CASE("a page that cannot be made says so, and ends the run as aborted with the run's record") {
    const std::string scenario = "-file ..\\Scenario.ini";
    const struct Texts {
        std::string language;
        std::string aborted;
        std::string stopped;
        std::string code;
        std::string warnings;
    } english{"0409", "The environment of this PC could not be determined.",
              "The installation was stopped by this error:", "Error code", "There were warnings."},
        japanese{"0411", "このPCの動作環境の取得に失敗しました。", "以下のｴﾗｰが発生したためｲﾝｽﾄｰﾙを中断しました。",
                 "エラーコード", "警告が発生しました。"};
    const struct {
        const char* window;
        std::string arguments;
        bool showsLicense;
        bool installs;
        const Texts& texts;
    } cases[] = {
        // Of the pages, only the licence page and the finish page have a text box, and no message box has one.
        {"Edit", scenario, true, false, english},
        {"SysListView32", "-display 409", false, false, english},
        {"SysListView32", "-quick -kind PrinterDriver -display 411", false, false, japanese},
        {"Edit", scenario, false, true, english},
    };
    for (const auto& [window, arguments, showsLicense, installs, texts] : cases) {
        CAPTURE(std::string(window));
        CAPTURE(arguments);
        const Image image = Image::Sample();
        const std::string summaryFile = TempFolder() + "tvqz_summ.csv";
        const size_t records = SplitLines(ReadFileBytes(summaryFile).value_or("")).size();
        if (!showsLicense) image.SkipLicense();
        image.PutScenario("LogSummary=ON\n" + App("A"));
        const WindowRefusal refusal(window);
        const Process wizard = image.StartWizard(arguments);
        const DialogDriver box = WaitForMessageBox(texts.aborted);
        if (arguments != scenario) box.Screenshot("page-unmade-" + texts.language);
        box.PressAndClose(IDOK);
        CHECK(wizard.WaitForExit() == 1067);

        const std::string log = LogText();
        const std::string withCode = texts.aborted + "|    " + texts.code + "=41#1003|";
        // What was installed is told as it happened, and then why the run ended there.
        CHECK_MESSAGE(log.ends_with(installs ? "The installation is complete.|" + withCode + "|"
                                             : texts.stopped + "|    " + withCode + "    " + texts.warnings + "|"),
                      log);
        CHECK(Calls() == (installs ? Strings{"A"} : Strings{}));
        if (arguments != scenario) continue;
        const Strings summary = SplitLines(FileBytes(summaryFile));
        REQUIRE(summary.size() == std::max<size_t>(records, 1) + 1);
        CHECK(Contains(summary.back(), installs ? ",OK," : ",NG,"));
    }
}

TEST_CASE("a log that cannot be written stops no install and no report") {
    const Image image;
    image.SkipLicense();
    const std::string log = TempFolder() + "INTQXN.LOG";
    const std::string keys = "LogFile=" + PutFile("C:\\logs", "a file") + "\\a.log\nLogAppend=ON\nLogSummary=ON\n";
    {
        const KernelHandle lock(CreateFileA(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        REQUIRE(lock.Get());
        image.PutScenario(keys + App("A"));
        CHECK(Finish(image.StartWizard()) == 0);
        // After a failure the page insists that the report is read.
        image.PutScenario(keys + "[Install.B]\nComponentName=B\nComponentKind=Application\nSetup=GONE.EXE\n");
        CHECK(Finish(image.StartWizard()) == 1003);
    }

    MakeFullFile(log);
    image.PutScenario(keys + App("C"));
    CHECK(Finish(image.StartWizard()) == 0);
    CHECK(Calls() == Strings{"A", "C"});
    CHECK(FileBytes("C:\\logs") == "a file");
}

TEST_CASE("a wizard that another install turns away removes its image as asked, unless that install runs from it") {
    const Image running;
    // As a package that its runner unpacked just as the other install began.
    const Image unpacked;
    for (const Image* image : {&running, &unpacked}) image->SkipLicense();
    running.PutScenario("Wipewell=ON\n" + App("A", "/waitevent go"));
    unpacked.PutScenario("Wipewell=ON\n" + App("B"));
    const KernelHandle go(CreateEventA(nullptr, TRUE, FALSE, "go"));
    const Process first = running.StartWizard();
    REQUIRE(WaitUntil([] { return Calls() == Strings{"A"}; }));

    CHECK(running.StartWizard().WaitForExit() == 1003);
    CHECK(unpacked.StartWizard().WaitForExit() == 1003);
    CHECK(WaitUntil([&] { return !PathExists(unpacked.Root()); }));
    CHECK(IsFile(running.Root() + "Scenario.ini"));

    REQUIRE(SetEvent(go.Get()));
    CHECK(Finish(first) == 0);
    CHECK(Calls() == Strings{"A"});
}

TEST_CASE("a summary record that cannot be written is told in the log, with the system's error code") {
    const Image image;
    image.SkipLicense();
    image.PutScenario("LogSummary=ON\n" + App("A"));
    const std::string summary = PutFile(TempFolder() + "tvqz_summ.csv", "");
    const std::string lock = TempFolder() + "tvqz_logs.sem";
    const struct {
        const char* name;
        std::function<KernelHandle()> hold;
    } cases[] = {
        {"another writer holds the lock",
         [&] { return KernelHandle(CreateFileA(lock.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr)); }},
        {"a reader keeps the summary open", [&] { return OpenForReading(summary); }},
    };
    for (const auto& [name, hold] : cases) {
        CAPTURE(std::string(name));
        {
            const KernelHandle holder = hold();
            REQUIRE(holder);
            CHECK(Finish(image.StartWizard()) == 0);
        }
        const std::string log = LogText();
        CHECK_MESSAGE(log.ends_with("The installation is complete.|The summary '" + summary +
                                    "' could not be written, so it has no record of this run.|    Error code=32|"),
                      log);
        CHECK(FileBytes(summary).empty());
    }
}

TEST_CASE("a log on a share keeps no earlier run, and where it must move it says where it was asked for") {
    const Image image;
    image.SkipLicense();
    image.PutScenario("LogFile=C:\\share\\%MACHINE%.log\nLogSummary=ON\n" + App("A"));
    const std::string asked = "C:\\share\\" + ComputerName() + ".log";
    const std::string title = "Add Drivers and Utilities Wizard install log|";
    const std::string moved = "The log file '" + asked + "' could not be used, so this run is logged here instead.|";
    const struct {
        const char* name;
        std::function<KernelHandle()> hold;
        DWORD attributes;
        std::string log;
        std::string begins;
    } cases[] = {
        {"read-only", [] { return KernelHandle(); }, FILE_ATTRIBUTE_READONLY, asked, title + "|Wizard version: "},
        {"open elsewhere", [&] { return OpenForReading(asked); }, FILE_ATTRIBUTE_NORMAL, TempFolder() + "INTQXN.LOG",
         title + moved + "    The log of an earlier run there could not be deleted.|    Error code=32||"},
        {"written by another PC", [&] { return OpenForWriting(asked, OPEN_ALWAYS); }, FILE_ATTRIBUTE_NORMAL,
         TempFolder() + "INTQXN.LOG", title + moved + "    Another program was using it.|    Error code=32||"},
    };
    for (const auto& [name, hold, attributes, log, begins] : cases) {
        CAPTURE(std::string(name));
        RemoveTree("C:\\share");
        RemoveEntry(TempFolder() + "tvqz_summ.csv");
        SetFileAttributesA(PutFile(asked, "An earlier run\r\n").c_str(), attributes);
        {
            const KernelHandle holder = hold();
            CHECK(Finish(image.StartWizard()) == 0);
        }
        const std::string text = ReplaceAll(FileBytes(log), "\r\n", "|");
        CHECK_MESSAGE(text.starts_with(begins), text);
        CHECK(Contains(text, "'A' was installed."));
        if (log != asked) CHECK(FileBytes(asked) == "An earlier run\r\n");
        const Strings summary = SplitLines(FileBytes(FolderOf(log) + "tvqz_summ.csv"));
        REQUIRE(summary.size() == 2);
        CHECK(summary[1].ends_with(",OK," + log));
    }
}

TEST_CASE("a refused start leaves a read-only log as it stands, and says in the default log where it was asked for") {
    const Image image;
    image.PutScenario("LogFile=C:\\share\\run.log\nLogSummary=ON\n" + App("A"));
    const std::string asked = PutFile("C:\\share\\run.log", "An earlier run\r\n");
    REQUIRE(SetFileAttributesA(asked.c_str(), FILE_ATTRIBUTE_READONLY));
    // The tests run as the build machine's root, whom a read-only file does not stop; Windows refuses it.
    struct Immutable {
        std::string file;
        explicit Immutable(std::string path) : file(std::move(path)) {
            REQUIRE(RunOnHost(FolderOf(file), "chattr +i " + FileNameOf(file)) == 0);
        }
        ~Immutable() { RunOnHost(FolderOf(file), "chattr -i " + FileNameOf(file)); }
    } const immutable(asked);
    RemoveEntry(TempFolder() + "INTQXN.LOG");
    CheckRefusal(image, "-file ..\\Scenario.ini -display 9999", "'9999'");
    CHECK(FileBytes(asked) == "An earlier run\r\n");
    const std::string text = LogText();
    CHECK_MESSAGE((text.starts_with("Add Drivers and Utilities Wizard install log|The log file '" + asked +
                                    "' could not be used, so this run is logged here instead.|") &&
                   text.ends_with("|    Error code=40#1003|")),
                  text);
}

TEST_CASE("a refused start adds to a log that another writer holds so that its size cannot be read") {
    const Image image;
    image.PutScenario("LogFile=C:\\share\\run.log\nLogSummary=ON\n" + App("A"));
    const std::string asked = PutFile("C:\\share\\run.log", "An earlier run\r\n");
    RemoveEntry("C:\\share\\tvqz_summ.csv");
    {
        // A reader that lets others write, but neither read nor delete.
        const KernelHandle holder(CreateFileA(asked.c_str(), GENERIC_READ, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        REQUIRE(holder);
        REQUIRE_FALSE(FileSize(asked));
        CheckRefusal(image, "-file ..\\Scenario.ini -display 9999", "'9999'");
    }
    const std::string text = ReplaceAll(FileBytes(asked), "\r\n", "|");
    CHECK_MESSAGE((text.starts_with("An earlier run|**********|Add Drivers and Utilities Wizard install log|") &&
                   text.ends_with("'9999'|    Error code=40#1003|")),
                  text);
    const Strings summary = SplitLines(FileBytes("C:\\share\\tvqz_summ.csv"));
    REQUIRE(summary.size() == 2);
    CHECK(summary[1].ends_with(",NG," + asked));
}

TEST_CASE("without a usable temporary folder, only what needs a file there fails") {
    const Image image;
    image.SkipLicense();
    SetTempFolder(PutFile("C:\\not a folder", ""));
    image.PutScenario("LogSummary=ON\n" + App("A"));
    CHECK(Finish(image.StartWizard()) == 0);

    image.PutScenario("LogFile=C:\\a.log\n" + Driver("Driver"));
    CHECK(Finish(image.StartWizard()) == 1003);
    CHECK(Contains(FileBytes("C:\\a.log"), "C:\\not a folder\\INPUTQXN.INI"));
    CHECK(Calls() == Strings{"A"});
}

TEST_CASE("a wizard that was killed during an item starts afresh, and is deaf to the program it left behind") {
    const Image image;
    image.SkipLicense();
    const std::string left = PutFile(image.Root() + "APP\\Left.exe", FileBytes(image.Root() + "APP\\Setup.exe"));
    const std::string late = ReplaceAll(App("B", "/waitfile C:\\late /report 10000 0"), "Setup.exe", "Left.exe");
    image.PutScenario("LogSummary=ON\n" + App("A") + late + Driver("Stale"));
    const Process killed = image.StartWizard();
    REQUIRE(WaitUntil([] { return Calls().size() == 2; }));
    killed.Kill();
    CHECK(Contains(LogText(), "'A' was installed"));

    image.PutScenario("LogSummary=ON\n" + App("A") + App("B", "/waitfile C:\\go") + Driver("Driver"));
    const Process wizard = image.StartWizard();
    REQUIRE(WaitUntil([] { return Calls().size() == 4; }));
    // A program's file cannot be removed until it has ended.
    REQUIRE_FALSE(RemoveEntry(left));
    PutFile("C:\\late", "");
    REQUIRE(WaitUntil([&] { return RemoveEntry(left); }));
    PutFile("C:\\go", "");
    // The late report asked for a reboot.
    CHECK_FALSE(WaitForFinishPage().IsVisible(IDC_REBOOT_LATER));
    CHECK(Finish(wizard) == 0);
    CHECK(Calls() == Strings{"A", "B", "A", "B", "Driver"});
    CHECK_FALSE(Contains(FileBytes("C:\\input.ini"), "Stale"));
    CHECK(SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv")).size() == 2);
}
