#include <algorithm>
#include <functional>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/profile.h"
#include "base/registry.h"
#include "base/system.h"
#include "base/text.h"
#include "common/credentials/scrambler.h"
#include "common/run_keys.h"
#include "e2e/wizard/image.h"
#include "support/fake_account.h"
#include "support/fake_message_box.h"
#include "wizard/app/main_frame.h"

using namespace kw;
using namespace kw::test;

namespace {

constexpr char kRebootNotice[] = "will now restart";

std::string StartValue(const char* key) {
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, key, KEY_READ).Text("QZSetup.exe");
}

size_t CountOf(const std::string& text, const std::string& what) {
    return (text.size() - ReplaceAll(text, what, "").size()) / what.size();
}

/// How many of the two keys give everyone full access.
int OpenRunKeys() {
    const AccessEntry granted = MakeAllowedEntry(GetAccountSid(kEveryone).value(), KEY_ALL_ACCESS, OBJECT_INHERIT_ACE);
    int count = 0;
    for (const char* key : {kRunKey, kRunOnceKey}) {
        std::vector<BYTE> descriptor(4096);
        auto size = static_cast<DWORD>(descriptor.size());
        RegGetKeySecurity(RegistryKey::Open(HKEY_LOCAL_MACHINE, key, KEY_READ).Get(), DACL_SECURITY_INFORMATION,
                          descriptor.data(), &size);
        count += !std::ranges::search(descriptor, granted).empty();
    }
    return count;
}

void CheckNothingIsRegistered() {
    CHECK(StartValue(kRunKey) + StartValue(kRunOnceKey) + ReadAuthority().anotherAuthority == "");
    CHECK(OpenRunKeys() == 0);
}

enum class License { Skipped, Agreed };

/// Runs a scenario with an alternate account up to its notice of the reboot, and ends the wizard there.
void RunUpToReboot(const Image& image, License license = License::Skipped, const std::string& moreKeys = "") {
    std::string user;
    REQUIRE(ScrambleText("admin", user) == S_OK);
    image.UseTwin();
    if (license == License::Skipped) image.SkipLicense();
    image.PutScenario("AnotherAuthority=ON\nUsername=" + user + "\n" + moreKeys + App("A", "/report 20000 0") +
                      App("B"));
    const Process wizard = image.StartWizard("-file ..\\Scenario.ini -duplication");
    if (license == License::Agreed) AgreeToLicense();
    WaitForMessageBox(kRebootNotice);
    CHECK(ReadAuthority().username == user);
}

/// On Vista as the launcher starts it after the reboot; elsewhere as the registration does, and then the wizard
/// moves to the stored account by itself.
Process StartContinuation(const Image& image, const std::string& version = "winxp") {
    const std::string switches = version == "vista" ? " -duplication -continue" : " -continue";
    return image.StartWizard("-file " + Quote(TempFolder() + "_Scenario.ini") + switches);
}

bool IsStillRegistered(const std::string& version) {
    return !StartValue(version == "vista" ? kRunKey : kRunOnceKey).empty() && ReadAuthority().anotherAuthority == "ON";
}

/// Finishes a continued run of `RunUpToReboot` in whichever process it went on.
void FinishContinuation() {
    CHECK(Finish(Process(WaitForFinishPage().ProcessId())) == 0);
    CHECK(Calls() == Strings{"A", "B"});
    CheckNothingIsRegistered();
}

}  // namespace

TEST_CASE("a run goes on after each reboot, and every item runs once") {
    const Image image;
    PutFile(image.Kitwrt() + "KW.INI", "[SilentInstall]\nForceReboot=ON\nLastComponent=Last\n");
    const std::string action = "/action \"..\\APP\\Setup.exe Action /record " + std::string(kCallsFile) + "\"";
    image.PutScenario("LogSummary=ON\n" + App("First", action + " /report 10000 0") + App("Second") + App("Last") +
                      "[Uninstall.Old]\nComponentName=Old\nSetup=..\\APP\\Setup.exe Old /record C:\\calls.txt "
                      "%INPUTFILE% %INSTMSGPARAM%\n" +
                      Driver("Driver", "/report 20000 0") + "[Port.Local]\nPortName=LPT2:\n");
    const Process first = image.Launch();
    AgreeToLicense();
    const DialogDriver notice = WaitForMessageBox(kRebootNotice);
    CHECK(StartValue(kRunOnceKey) ==
          Quote(image.Root() + "QZSetup.exe") + " -file " + Quote(TempFolder() + "_Scenario.ini") + " -continue");
    notice.Screenshot("reboot-notice-0409");
    notice.PressAndClose(IDOK);
    first.WaitForExit();

    const DialogDriver secondNotice = WaitForMessageBox(kRebootNotice);
    const Process second(secondNotice.ProcessId());
    CHECK(Calls() == Strings{"First", "Action", "Second", "Driver"});
    secondNotice.PressAndClose(IDOK);
    second.WaitForExit();

    CHECK(Finish(Process(WaitForFinishPage().ProcessId())) == 0);
    CHECK(Calls() == Strings{"First", "Action", "Second", "Driver", "Last"});
    const std::string log = LogText();
    CHECK_MESSAGE((CountOf(log, "install log") == 1 && CountOf(log, "was installed") == 3 &&
                   CountOf(log, "is complete") == 1 && CountOf(log, "LPT2:") == 1),
                  log);
    const Strings summary = SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv"));
    REQUIRE(summary.size() == 2);
    CHECK(Contains(log, "Created: " + SplitExactly(summary[1], ',').at(0) + "|"));
    CHECK_FALSE(PathExists(TempFolder() + "KWActReb.ini"));
    CheckNothingIsRegistered();
}

TEST_CASE("actions left before each of two reboots all run, each once") {
    const Image image;
    image.SkipLicense();
    const auto leaving = [](const std::string& action) {
        return "/action \"..\\APP\\Setup.exe " + action + " /record " + kCallsFile + "\" /report 20000 0";
    };
    image.PutScenario(App("A", leaving("ActionA")) + App("B", leaving("ActionB")) + App("C"));
    const Process first = image.StartWizard();
    WaitForMessageBox(kRebootNotice).PressAndClose(IDOK);
    first.WaitForExit();

    const DialogDriver secondNotice = WaitForMessageBox(kRebootNotice);
    const Process second(secondNotice.ProcessId());
    CHECK(Calls() == Strings{"A", "B"});
    secondNotice.PressAndClose(IDOK);
    second.WaitForExit();

    CHECK(Finish(Process(WaitForFinishPage().ProcessId())) == 0);
    CHECK(Calls() == Strings{"A", "B", "C", "ActionA", "ActionB"});
}

TEST_CASE("a warning, and a failure that the user went past, are told at the end after every reboot") {
    const struct {
        const char* steps;
        const char* result;
    } cases[] = {{"/report 4 0", ",OK,"}, {"/report 1 77", ",NG,"}};
    for (const auto& [steps, result] : cases) {
        CAPTURE(std::string(steps));
        const Image image;
        image.SkipLicense();
        image.PutScenario("ErrorOccuredMessage=ON\nLogSummary=ON\n" + App("A", steps) + App("B", "/report 20000 0") +
                          App("C", "/report 20000 0") + App("D"));
        const Process first = image.StartWizard();
        if (std::string(result) == ",NG,") WaitForMessageBox("go on?").PressAndClose(IDYES);
        for (int reboot = 0; reboot < 2; ++reboot) {
            const DialogDriver notice = WaitForMessageBox(kRebootNotice);
            const Process wizard(notice.ProcessId());
            notice.PressAndClose(IDOK);
            wizard.WaitForExit();
        }

        const DialogDriver page = WaitForFinishPage();
        CHECK_FALSE(page.Item(IDC_FINISH).IsEnabled());
        CHECK(Finish(Process(page.ProcessId())) == 0);
        CHECK(Calls() == Strings{"A", "B", "C", "D"});
        CHECK_MESSAGE(LogText().ends_with("complete.|    There were warnings.|"), LogText());
        CHECK(Contains(SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv")).back(), result));
    }
}

TEST_CASE("a continued run goes to the stored account, which takes the registration back") {
    const Image image;
    RunUpToReboot(image);
    CHECK(OpenRunKeys() == 2);
    REQUIRE(SetFakeAccounts({.userIsAdmin = false}));
    CHECK(StartContinuation(image).WaitForExit() == 0);
    CHECK(Finish(WaitForWizard()) == 0);
    CHECK(ReadRecordedLogons().command.commandLine.ends_with("\" -continue"));
    CHECK(Calls() == Strings{"A", "B"});
    CheckNothingIsRegistered();
}

TEST_CASE("a continued run shows no licence page, from the launcher on Vista or under the stored account on XP") {
    for (const std::string version : {"vista", "winxp"}) {
        CAPTURE(version);
        const Image image;
        SetWindowsVersion(version);
        RunUpToReboot(image, License::Agreed);
        const Process continued = StartContinuation(image, version);
        FinishContinuation();
    }
}

TEST_CASE("a continued run asks once whether to go on without the stored account, and a No takes it all back") {
    REQUIRE(SetFakeAccounts({.logonSucceeds = false}));
    {
        // The No ends the run for good, so the image goes as it goes after any other refusal.
        const Image declinedImage;
        RunUpToReboot(declinedImage, License::Skipped, "Wipewell=ON\n");
        const Process declined = StartContinuation(declinedImage);
        WaitForMessageBox("could not be started as").PressAndClose(IDNO);
        CHECK(declined.WaitForExit() == 1223);
        CheckNothingIsRegistered();
        CHECK(WaitUntil([&] { return !PathExists(declinedImage.Root()); }));
    }

    const Image image;
    RunUpToReboot(image);
    const DWORD logons = ReadRecordedLogons().count;
    const Process accepted = StartContinuation(image);
    WaitForMessageBox("could not be started as").PressAndClose(IDYES);
    FinishContinuation();
    CHECK(ReadRecordedLogons().count == logons + 1);
}

TEST_CASE("a continued run that fails a check of its start keeps its registration for the next logon") {
    for (const std::string version : {"vista", "winxp"}) {
        CAPTURE(version);
        const Image image;
        SetWindowsVersion(version);
        const std::string users = PutFile(image.Root() + "users.csv", "c,u,a\n@default@,,\n");
        RunUpToReboot(image, License::Skipped, "UserTableCSV=..\\users.csv\n");
        const std::string scenario = TempFolder() + "_Scenario.ini";
        const std::string library = image.Kitwrt() + "KWAddport.dll";
        const auto moved = [](const std::string& path) { return path + ".away"; };
        const auto move = [](const std::string& from, const std::string& to) {
            REQUIRE(MoveFileA(from.c_str(), to.c_str()));
        };
        const struct {
            std::string message;
            std::function<void()> make, mend;
        } faults[] = {
            {"could not be opened", [&] { move(users, moved(users)); }, [&] { move(moved(users), users); }},
            {"KWADDPORT.DLL", [&] { move(library, moved(library)); }, [&] { move(moved(library), library); }},
            {"_Scenario.ini", [&] { move(scenario, moved(scenario)); }, [&] { move(moved(scenario), scenario); }},
        };
        for (const auto& [message, make, mend] : faults) {
            CAPTURE(message);
            make();
            const Process continued = StartContinuation(image, version);
            WaitForMessageBox(message).PressAndClose(IDOK);
            CHECK(WaitUntil([] { return CountWizards() == 0; }));
            CHECK(IsStillRegistered(version));
            mend();
        }
        // Another install holds the guard.
        KernelHandle guard(CreateMutexA(nullptr, FALSE, "Global\\TARVO_KITWRIGHT"));
        const Process continued = StartContinuation(image, version);
        CHECK(WaitUntil([] { return CountWizards() == 0; }));
        CHECK(IsStillRegistered(version));
        guard.Reset();

        const Process next = StartContinuation(image, version);
        FinishContinuation();
    }
}

TEST_CASE("without its copy of the scenario, or with half a registration, a run does not reboot") {
    const Image image;
    image.SkipLicense();
    // Nothing carries the action to after the reboot.
    const std::string action = "..\\APP\\Setup.exe Action /record " + std::string(kCallsFile);
    image.PutScenario("AnotherAuthority=ON\n" + App("A", "/action \"" + action + "\" /report 20000 0") + App("B"));
    const auto checkFailure = [&] {
        CHECK(Finish(image.StartWizard("-file ..\\Scenario.ini -duplication")) == 1003);
        const std::string log = LogText();
        CHECK(Contains(log, "Restart the computer, then install what remains."));
        CHECK_MESSAGE(Contains(log, "no restart continues this install:|    " + action + "||"), log);
        CHECK_FALSE(PathExists(TempFolder() + "KWActReb.ini"));
        CheckNothingIsRegistered();
    };
    PutFile(TempFolder() + "_Scenario.ini\\in the way", "");
    checkFailure();

    // Granting access to the Run key is the last step.
    REQUIRE(RemoveTree(TempFolder() + "_Scenario.ini"));
    REQUIRE(RegistryKey::Open(HKEY_LOCAL_MACHINE, FolderOf(kRunKey), KEY_ALL_ACCESS).DeleteSubKey("Run"));
    checkFailure();
}

TEST_CASE("neither a failed last item nor a quick install is continued after a reboot") {
    const Image image = Image::Sample();
    image.SkipLicense();
    PutFile(image.Kitwrt() + "KW.INI", "[SilentInstall]\nForceReboot=ON\nLastComponent=A\n");
    image.PutScenario(App("A", "/report 50001 0"));
    CHECK(Finish(image.StartWizard()) == 1003);

    const std::string description = image.Kitwrt() + "KW.DSC";
    PutFile(description, ReplaceAll(FileBytes(description), "/sleep 1000", "/report 50000 0"));
    const Process quick = image.StartWizard("-quick -kind PrinterDriver -display 409");
    const DialogDriver printers = WaitForDialog(IDC_PRINTER_LIST);
    REQUIRE(WaitUntil([&] {
        printers.Item(IDC_PRINTER_LIST).Send(WM_KEYDOWN, VK_HOME);
        return printers.IsVisible(IDC_NEXT) && printers.Item(IDC_NEXT).IsEnabled();
    }));
    printers.PressAndClose(IDC_NEXT);
    CHECK(WaitForFinishPage().IsVisible(IDC_REBOOT_LATER));
    CHECK(Finish(quick) == 0);
    CheckNothingIsRegistered();
}

TEST_CASE("the wizard reboots by itself when the eraser cannot be started") {
    const Image image;
    image.SkipLicense();
    PutFile(image.Kitwrt() + "KWEraser.exe\\a folder", "");
    image.PutScenario(App("A", "/report 10000 0"));
    REQUIRE(WriteRunOnceValue("witness", Quote(image.Root() + "APP\\Setup.exe") + " /record C:\\rebooted"));
    const Process wizard = image.StartWizard();
    WaitForFinishPage().Press(IDC_FINISH);
    CHECK(WaitUntil([] { return PathExists("C:\\rebooted"); }));
}

TEST_CASE("a reboot that the system refuses can be left to the user") {
    const Image image;
    image.SkipLicense();
    image.PutScenario(App("A", "/report 20000 0") + App("B"));
    const Process wizard = image.StartWizard();
    const DialogDriver notice = WaitForMessageBox(kRebootNotice);
    // Wine reboots by starting this program.
    REQUIRE(RemoveEntry(NativeSystemFolder() + "wineboot.exe"));
    PutFile(NativeSystemFolder() + "wineboot.exe", "");
    notice.PressAndClose(IDOK);
    WaitForMessageBox("could not be restarted").PressAndClose(IDRETRY);
    WaitForMessageBox("could not be restarted").PressAndClose(IDCANCEL);
    CHECK(wizard.WaitForExit() == 3010);
    CHECK(StartValue(kRunOnceKey) != "");
}

TEST_CASE("a reboot notice that cannot be shown leaves the reboot to the user") {
    const Image image;
    image.UseTwin();
    image.SkipLicense();
    REQUIRE(FailMessageBoxesWith(kRebootNotice));
    image.PutScenario(App("A", "/report 20000 0") + App("B"));
    CHECK(image.StartWizard().WaitForExit() == 3010);
    CHECK(CountFailedMessageBoxes() == 1);
    // A reboot would have run the value, and so removed it.
    CHECK(StartValue(kRunOnceKey) != "");
    CHECK(Calls() == Strings{"A"});
}

TEST_CASE("the last item's request for a reboot reaches the finish page, which leaves it to the eraser") {
    for (const std::string language : {"0409", "0411"}) {
        const Image image;
        image.SkipLicense();
        PutFile(image.Kitwrt() + "KWEraser.exe", FileBytes(image.Root() + "APP\\Setup.exe"));
        const std::string scenario =
            PutFile(image.Root() + "S.ini",
                    "[Generic]\nFileVersion=1\nDisplayLanguageID=" + language + "\n" + App("A", "/report 20000 0"));
        // The eraser gets the scenario's name, which here makes the sample program note its arguments.
        REQUIRE(MoveFileA(scenario.c_str(), (image.Kitwrt() + "S -record noted").c_str()));
        const Process wizard = image.StartWizard("-file \"S -record noted\"");
        const DialogDriver page = WaitForFinishPage();
        CHECK((page.IsVisible(IDC_REBOOT_NOW) && page.Item(IDC_REBOOT_NOW).IsChecked()));
        page.Screenshot("finish-reboot-" + language);
        page.Press(IDC_FINISH);
        CHECK(wizard.WaitForExit() == 0);
        CHECK(WaitUntil(
            [&] { return ReadFileBytes(image.Kitwrt() + "noted") == image.Kitwrt() + "S -record noted -R\r\n"; }));
    }
}

TEST_CASE("after-reboot actions that are plain programs end with their process") {
    const struct {
        const char* silentInstall;
        Strings calls;
    } cases[] = {{"", {"A", "B", "Action"}}, {"ForceReboot=ON\n", {"Action", "A", "B"}}};
    for (const auto& [silentInstall, calls] : cases) {
        CAPTURE(silentInstall);
        const Image image;
        // Without Cancel nothing but the action's end can end the wait.
        PutFile(image.Kitwrt() + "DispCtrl.ini",
                "[DisplayControl]\nDisplaySLADialog=OFF\nDisplayCancelOnProgress=OFF\n");
        PutFile(image.Kitwrt() + "KW.INI", std::string("[SilentInstall]\n") + silentInstall);
        image.PutScenario(App("A") + App("B"));
        PutFile(TempFolder() + "KWActReb.ini", "[ActionAfterReboot]\nNum=2\nAction1=" + SystemFolder() +
                                                   "cmd.exe /c exit 7\nAction2=..\\APP\\Setup.exe Action /record " +
                                                   kCallsFile + " /exit\n");
        CHECK(Finish(image.StartWizard("-file ..\\Scenario.ini -continue")) == 0);
        CHECK(Calls() == calls);
        const std::string log = LogText();
        CHECK_MESSAGE(Contains(log, "cmd.exe /c exit 7' has ended.|    Exit code=7|"), log);
        CHECK_MESSAGE(Contains(log, "/exit' has ended.|    Exit code=0|"), log);
    }
}

TEST_CASE("after-reboot actions run only in the continuation of the run that left them") {
    const Image image;
    image.SkipLicense();
    const std::string action = "..\\APP\\Setup.exe ActionOfRun1 /record " + std::string(kCallsFile);
    // The reboot that the finish page offers is not followed by a continuation.
    image.PutScenario(App("A", "/action \"" + action + "\" /report 10000 0"));
    CHECK(Finish(image.StartWizard()) == 0);
    CHECK_MESSAGE(Contains(LogText(), "no restart continues this install:|    " + action + "||"), LogText());
    CHECK_FALSE(PathExists(TempFolder() + "KWActReb.ini"));

    // As a run that was ended by force would leave them.
    PutFile(TempFolder() + "KWActReb.ini", "[ActionAfterReboot]\nNum=1\nAction1=" + action + "\n");
    image.PutScenario(App("C", "/report 20000 0") + App("D"));
    const Process first = image.StartWizard();
    WaitForMessageBox(kRebootNotice).PressAndClose(IDOK);
    first.WaitForExit();
    CHECK(Finish(Process(WaitForFinishPage().ProcessId())) == 0);
    CHECK(Calls() == Strings{"A", "C", "D"});
    CHECK_MESSAGE(Contains(LogText(), "left for after a restart were removed unrun:|    " + action + "||"), LogText());
}

TEST_CASE("a run whose log had to move goes on after the reboot in the log it moved to") {
    const Image image;
    image.SkipLicense();
    const std::string asked = "C:\\share\\" + ComputerName() + ".log";
    image.PutScenario("LogFile=C:\\share\\%MACHINE%.log\nLogSummary=ON\n" + App("A", "/report 20000 0") + App("B"));
    PutFile(asked, "An earlier run\r\n");
    {
        // Another program reads the earlier log, so that it cannot be deleted, until the reboot.
        KernelHandle reader = OpenForReading(asked);
        const Process first = image.StartWizard();
        const DialogDriver notice = WaitForMessageBox(kRebootNotice);
        reader.Reset();
        notice.PressAndClose(IDOK);
        first.WaitForExit();
    }
    CHECK(Finish(Process(WaitForFinishPage().ProcessId())) == 0);
    CHECK(Calls() == Strings{"A", "B"});
    CHECK(FileBytes(asked) == "An earlier run\r\n");
    const std::string log = LogText();
    CHECK_MESSAGE((Contains(log, "The log file '" + asked + "' could not be used") &&
                   Contains(log, "'B' was installed") && log.ends_with("The installation is complete.|")),
                  log);
    const Strings summary = SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv"));
    REQUIRE(summary.size() == 2);
    CHECK(summary[1].ends_with(",OK," + TempFolder() + "INTQXN.LOG"));
}
