#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <functional>

#include "base/file.h"
#include "base/install_guard.h"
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
#include "support/port_monitor.h"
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
    CHECK(StartValue(kRunKey) + StartValue(kRunOnceKey) + ReadAuthority().anotherAuthority + ReadContinuationMark() ==
          "");
    CHECK(OpenRunKeys() == 0);
}

/// The line says where they stay, in the language of the run or, without its copy, the user's.
constexpr char kLeftForAdministrator[] = "HKLM\\SOFTWARE\\TARVO\\VRX\\KW";
constexpr char kTakenBack[] = "An earlier install could never go on after its restart";

/// A continued run that a user without administrator rights ended for good: nothing starts it again and nobody has
/// the access to the keys, but the stored account and the mark, which only an administrator can remove, stay.
void CheckLeftForAdministrator(const std::string& log) {
    CHECK(StartValue(kRunKey) + StartValue(kRunOnceKey) == "");
    CHECK(OpenRunKeys() == 0);
    CHECK((ReadAuthority().anotherAuthority == "ON" && !ReadContinuationMark().empty()));
    CHECK_MESSAGE(Contains(log, kLeftForAdministrator), log);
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
    constexpr char kShare[] = "\\\\server\\queue";
    const Image image;
    PutFile(image.Kitwrt() + "KW.INI", "[SilentInstall]\nForceReboot=ON\nLastComponent=Last\n");
    const std::string action = "/action \"..\\APP\\Setup.exe Action /record " + std::string(kCallsFile) + "\"";
    image.PutScenario("LogSummary=ON\n" + App("First", action + " /report 10000 0") + App("Second") + App("Last") +
                      "[Uninstall.Old]\nComponentName=Old\nSetup=..\\APP\\Setup.exe Old /record C:\\calls.txt "
                      "%INPUTFILE% %INSTMSGPARAM%\n" +
                      Driver("Driver", "/report 20000 0") + "[Port.Share]\nPrintProtocol=UNC\nPortAddress=" + kShare +
                      "\n[Port.Far]\nPrintProtocol=UNC\nPortAddress=\\\\server\\far\nSupportOS=Win95\n");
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
    // A run that made the port again would bring it back.
    REQUIRE(DeletePortA(nullptr, nullptr, std::string(kShare).data()));
    secondNotice.PressAndClose(IDOK);
    second.WaitForExit();

    CHECK(Finish(Process(WaitForFinishPage().ProcessId())) == 0);
    CHECK(Calls() == Strings{"First", "Action", "Second", "Driver", "Last"});
    const std::string log = LogText();
    CHECK_MESSAGE(
        (CountOf(log, "install log") == 1 && CountOf(log, "was installed") == 3 && CountOf(log, "is complete") == 1 &&
         CountOf(log, kShare) == 1 && CountOf(log, "not for this system") == 1),
        log);
    CHECK_FALSE(SpoolerHasPort(kShare));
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
        const std::string log = LogText();
        CHECK_MESSAGE(log.ends_with("complete.|    There were warnings.|"), log);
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

    // A stored account that cannot be unscrambled is tried by no logon, and asked about as one without a user.
    const Image unreadable;
    RunUpToReboot(unreadable);
    AuthorityRecord stored = ReadAuthority();
    stored.password = "1%damaged";
    REQUIRE(WriteAuthority(stored));
    const Process continued = StartContinuation(unreadable);
    WaitForMessageBox("does not name a user").PressAndClose(IDYES);
    FinishContinuation();
    CHECK(ReadRecordedLogons().count == logons + 1);
}

TEST_CASE("a continued run that another start went on with while it asked about the account leaves the run alone") {
    REQUIRE(SetFakeAccounts({.logonSucceeds = false}));
    const struct {
        int answer;
        DWORD exitCode;
    } cases[] = {{IDNO, 1223}, {IDYES, 1003}};
    for (const auto& [answer, exitCode] : cases) {
        CAPTURE(answer);
        const Image image;
        RemoveEntry(TempFolder() + "tvqz_summ.csv");
        RunUpToReboot(image, License::Skipped, "Wipewell=ON\nLogSummary=ON\n");
        const Process continued = StartContinuation(image);
        const DialogDriver question = WaitForMessageBox("could not be started as");
        // As the other start takes the registration back once it installs.
        const std::string log = LogText();
        REQUIRE(DeleteContinuationMark());
        question.PressAndClose(answer);
        if (answer == IDYES) WaitForMessageBox("There is no installation to continue").PressAndClose(IDOK);
        CHECK(continued.WaitForExit() == exitCode);
        CHECK(LogText() == log);
        CHECK_FALSE(PathExists(TempFolder() + "tvqz_summ.csv"));
        CHECK(Calls() == Strings{"A"});
        // Once the wizard has ended, the tool that would remove the image has either copied itself there or done.
        CHECK((PathExists(image.Root()) && !PathExists(ParentFolder(image.Root()) + "Wipewell_1.exe")));
    }
}

TEST_CASE("a continued run that fails a check of its start keeps its registration for the next logon") {
    for (const std::string version : {"vista", "winxp"}) {
        CAPTURE(version);
        const Image image;
        SetWindowsVersion(version);
        const std::string users = PutFile(image.Root() + "users.csv", "c,u,a\n@default@,,\n");
        RemoveEntry(TempFolder() + "tvqz_summ.csv");
        RunUpToReboot(image, License::Skipped, "UserTableCSV=..\\users.csv\nLogSummary=ON\n");
        const char* startKey = version == "vista" ? kRunKey : kRunOnceKey;
        const std::string registered = StartValue(startKey);
        // Windows removes a RunOnce value as it starts it.
        const auto startAsRegistered = [&] {
            if (version != "vista") REQUIRE(DeleteRunOnceValue(kContinuationValue));
            return StartContinuation(image, version);
        };
        // One line for each logon, and no end of the run.
        const auto checkPostponed = [&](const std::string& logBefore, const std::string& reason) {
            CHECK(StartValue(startKey) == registered);
            CHECK(IsStillRegistered(version));
            const std::string log = LogText();
            CHECK_MESSAGE((log.starts_with(logBefore) && CountOf(log, "|") == CountOf(logBefore, "|") + 1 &&
                           log.ends_with(reason + "|")),
                          log);
            CHECK_FALSE(Contains(LogText(), "The installation was"));
            CHECK_FALSE(PathExists(TempFolder() + "tvqz_summ.csv"));
        };
        const std::string library = image.Kitwrt() + "KWAddport.dll";
        const auto moved = [](const std::string& path) { return path + ".away"; };
        const auto move = [](const std::string& from, const std::string& to) {
            REQUIRE(MoveFileA(from.c_str(), to.c_str()));
        };
        const struct {
            std::string message;
            std::function<void()> make, mend;
        } faults[] = {
            {"The user table (CSV file) could not be opened.", [&] { move(users, moved(users)); },
             [&] { move(moved(users), users); }},
            {"A file could not be loaded. '" + image.Kitwrt() + "KWADDPORT.DLL'",
             [&] { move(library, moved(library)); }, [&] { move(moved(library), library); }},
        };
        for (const auto& [message, make, mend] : faults) {
            CAPTURE(message);
            make();
            const std::string log = LogText();
            const Process continued = startAsRegistered();
            WaitForMessageBox(message).PressAndClose(IDOK);
            CHECK(WaitUntil([] { return CountWizards() == 0; }));
            checkPostponed(log, message);
            mend();
        }
        // Another install holds the guard.
        KernelHandle guard(CreateMutexA(nullptr, FALSE, "Global\\TARVO_KITWRIGHT"));
        const std::string log = LogText();
        const Process continued = startAsRegistered();
        CHECK(WaitUntil([] { return CountWizards() == 0; }));
        checkPostponed(log, "the next logon goes on with it: Another installation is running.");
        guard.Reset();

        const Process next = startAsRegistered();
        FinishContinuation();
    }
}

TEST_CASE("a continued run whose session ends at the box of its start waits for the next logon, and ends once") {
    const std::string copy = TempFolder() + "_Scenario.ini";
    const struct {
        const char* box;
        FakeAccounts accounts;
        bool damagesCopy;
    } cases[] = {
        {"administrator rights", {.userIsAdmin = false, .logonSucceeds = false}, false},
        {"'Install.Broken' 'ComponentName'", {.logonSucceeds = false}, true},
    };
    for (const auto& [box, accounts, damagesCopy] : cases) {
        CAPTURE(std::string(box));
        const Image image;
        const std::string summaryFile = TempFolder() + "tvqz_summ.csv";
        RemoveEntry(summaryFile);
        REQUIRE(SetFakeAccounts({}));
        RunUpToReboot(image, License::Skipped, "LogSummary=ON\n");
        const std::string registered = StartValue(kRunOnceKey);
        const std::string whole = FileBytes(copy);
        if (damagesCopy) PutFile(copy, whole + "[Install.Broken]\nComponentKind=x\n");
        REQUIRE(SetFakeAccounts(accounts));
        const std::string before = LogText();
        // Windows removes a RunOnce value as it starts it.
        REQUIRE(DeleteRunOnceValue(kContinuationValue));
        const Process continued = StartContinuation(image);
        WaitForMessageBox("could not be started as").PressAndClose(IDYES);
        WaitForMessageBox(box);
        const WindowRef frame(FindWindowA(kMainFrameClass, nullptr));
        frame.Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        frame.Send(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        // As the system would, once the message has been answered.
        continued.Kill();
        continued.WaitForExit();
        const std::string log = LogText();
        CHECK_MESSAGE((log.starts_with(before) && CountOf(log, "|") == CountOf(before, "|") + 1 &&
                       log.ends_with("the next logon goes on with it: The Windows session ended (a log off or shut "
                                     "down) before the installation did.|")),
                      log);
        CHECK_FALSE(PathExists(summaryFile));
        CHECK(StartValue(kRunOnceKey) == registered);
        CHECK(IsStillRegistered("winxp"));

        // The next logon goes on, and the run has one ending.
        PutFile(copy, whole);
        REQUIRE(SetFakeAccounts({}));
        REQUIRE(DeleteRunOnceValue(kContinuationValue));
        const Process next = StartContinuation(image);
        FinishContinuation();
        CHECK(SplitLines(FileBytes(summaryFile)).size() == 2);
    }
}

TEST_CASE("a continued run that ends for good at its start says why in its log and summary, and what it leaves") {
    const std::string copy = TempFolder() + "_Scenario.ini";
    constexpr char kAccountQuestion[] = "could not be started as";
    const auto damage = [&](const std::string& text) { return [&, text] { PutFile(copy, FileBytes(copy) + text); }; };
    // A copy without a language speaks the user's, which is Japanese, and then only the path and the code are matched.
    const std::string unreadable = "'" + copy + "'|";
    const struct {
        std::function<void()> damage;
        std::string question, box;
        int answer;
        std::string ending;
        DWORD exitCode;
        bool hasSummary;
    } cases[] = {
        {damage("[Install.Broken]\nComponentKind=x\n"), kAccountQuestion, "'Install.Broken' 'ComponentName'", IDOK,
         "stopped by this error:|    A required key is missing from the setup file. 'Install.Broken' "
         "'ComponentName'|    Error code=40#1003|",
         1003, true},
        {[&] { PutFile(copy, ""); }, "", copy, IDOK, unreadable, 1003, false},
        {[&] {
             REQUIRE(RemoveEntry(copy));
             PutFile(copy + "\\in the way", "");
         },
         "", copy, IDOK, unreadable, 1003, false},
        {[] {}, kAccountQuestion, "administrator rights", IDOK,
         "stopped by this error:|    The user who is logged on does not have administrator rights.|    Error "
         "code=40#1003|",
         1003, true},
        {[] {}, "", kAccountQuestion, IDNO,
         "This question was answered No: The installation could not be started as the user named in the scenario "
         "file. Do you want to install as the user who is logged on?|    Error code=40#1223||The installation was "
         "cancelled by the user.|",
         1223, true},
    };
    for (const auto& [damageCopy, question, box, answer, ending, exitCode, hasSummary] : cases) {
        CAPTURE(box);
        const Image image;
        RemoveEntry(TempFolder() + "tvqz_summ.csv");
        REQUIRE(SetFakeAccounts({}));
        RunUpToReboot(image, License::Skipped, "LogSummary=ON\n");
        // The stored account cannot log on, and the user who logged on is no administrator.
        REQUIRE(SetFakeAccounts({.userIsAdmin = false, .logonSucceeds = false}));
        damageCopy();
        const Process continued = StartContinuation(image);
        if (box != kAccountQuestion) WaitForMessageBox(question).PressAndClose(IDYES);
        WaitForMessageBox(box).PressAndClose(answer);
        CHECK(continued.WaitForExit() == exitCode);
        const std::string log = LogText();
        const bool ended =
            ending == unreadable ? Contains(log, ending) && log.ends_with("=40#1003|") : log.ends_with(ending);
        CHECK_MESSAGE((CountOf(log, "install log") == 1 && ended), log);
        if (hasSummary) {
            const Strings summary = SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv"));
            REQUIRE(summary.size() == 2);
            CHECK(Contains(summary[1], ",NG,"));
            CHECK(Contains(log, "Created: " + SplitExactly(summary[1], ',').at(0) + "|"));
        } else {
            CHECK_FALSE(PathExists(TempFolder() + "tvqz_summ.csv"));
        }
        CheckLeftForAdministrator(log);
        if (IsFolder(copy)) REQUIRE(RemoveTree(copy));
    }
}

TEST_CASE("a continued run stays registered while it asks about the account, so that a logoff there loses nothing") {
    REQUIRE(SetFakeAccounts({.logonSucceeds = false}));
    const Image image;
    const Image other;
    RunUpToReboot(image);
    const std::string registered = StartValue(kRunOnceKey);
    other.PutScenario(App("C"));
    for (const int answer : {0, IDYES}) {
        CAPTURE(answer);
        // Windows removes a RunOnce value as it starts it.
        REQUIRE(DeleteRunOnceValue(kContinuationValue));
        const Process continued = StartContinuation(image);
        const DialogDriver question = WaitForMessageBox("could not be started as");
        CHECK(StartValue(kRunOnceKey) == registered);
        CHECK(IsStillRegistered("winxp"));
        // The run waits, and a fresh start beside it is refused.
        const Process fresh = other.StartWizard();
        WaitForMessageBox("Another installation waits to go on").PressAndClose(IDOK);
        CHECK(fresh.WaitForExit() == 1003);
        if (answer == IDYES) {
            question.PressAndClose(IDYES);
            FinishContinuation();
        } else {
            // As a logoff or a power cut at the box ends the process.
            continued.Kill();
            continued.WaitForExit();
            CHECK(StartValue(kRunOnceKey) == registered);
        }
    }
}

TEST_CASE("a run whose copy or image is gone no longer waits, and what it registered is taken back") {
    const std::string copy = TempFolder() + "_Scenario.ini";
    for (const std::string version : {"winxp", "vista"}) {
        CAPTURE(version);
        const Image image;
        const Image other;
        SetWindowsVersion(version);
        RemoveEntry(TempFolder() + "tvqz_summ.csv");
        RunUpToReboot(image, License::Skipped, "LogSummary=ON\n");
        other.SkipLicense();
        other.PutScenario(App("C"));
        if (version == "winxp") {
            // A cleaned temporary folder: the next logon ends the run with its record, in the default log.
            REQUIRE(RemoveEntry(copy));
            REQUIRE(DeleteRunOnceValue(kContinuationValue));
            const Process continued = StartContinuation(image);
            WaitForMessageBox("'" + copy + "'").PressAndClose(IDOK);
            CHECK(continued.WaitForExit() == 1003);
            const std::string log = LogText();
            CHECK_MESSAGE((Contains(log, "'" + copy + "'|") && log.ends_with("=40#1003|")), log);
            CHECK_FALSE(PathExists(TempFolder() + "tvqz_summ.csv"));
            CheckNothingIsRegistered();
        } else {
            // Removed media: nothing can start the launcher, and the next install, also through the launcher, takes
            // back what is left.
            REQUIRE(RemoveTree(image.Root()));
            CHECK(Finish(other.Launch()) == 0);
            CHECK_MESSAGE(Contains(LogText(), std::string(kTakenBack) +
                                                  ", and what it had registered for that was "
                                                  "removed: " +
                                                  copy + "|"),
                          LogText());
            CheckNothingIsRegistered();
        }
        CHECK(Calls() == (version == "winxp" ? Strings{"A"} : Strings{"A", "C"}));
    }
}

TEST_CASE("a run whose copy or image this session cannot reach still waits, and may go on under its stored account") {
    // So another logon session's mapped drive looks from here, or a share that is down or closed to this user.
    const std::string elsewhere = AbsentDrive() + "KWIMAGE\\";
    const std::string farCopy = elsewhere + "_Scenario.ini";
    for (const std::string version : {"winxp", "vista"}) {
        for (const bool copyIsFar : {false, true}) {
            CAPTURE(version);
            CAPTURE(copyIsFar);
            const Image image;
            const Image other;
            SetWindowsVersion(version);
            RunUpToReboot(image);
            const std::string copy = copyIsFar ? farCopy : TempFolder() + "_Scenario.ini";
            const std::string launcher = copyIsFar ? WithBackslash(image.Root()) : elsewhere;
            const std::string command = Quote(launcher + "QZSetup.exe") + " -file " + Quote(copy) + " -continue";
            const char* key = version == "vista" ? kRunKey : kRunOnceKey;
            REQUIRE((version == "vista" ? WriteRunValue(kContinuationValue, command)
                                        : WriteRunOnceValue(kContinuationValue, command)));
            REQUIRE(WriteContinuationMark(copy));
            other.SkipLicense();
            other.PutScenario(App("C"));
            const Process fresh = other.StartWizard();
            WaitForMessageBox("Another installation waits to go on").PressAndClose(IDOK);
            CHECK(fresh.WaitForExit() == 1003);
            CHECK((StartValue(key) == command && IsStillRegistered(version) && ReadContinuationMark() == copy));
            if (version == "winxp" && copyIsFar) {
                // On XP the copy may lie in the stored account's temporary folder, which the user who logged on may
                // not enter: the continuation goes on to that account, which here cannot reach it either.
                const DWORD logons = ReadRecordedLogons().count;
                REQUIRE(DeleteRunOnceValue(kContinuationValue));
                const Process continued = image.StartWizard("-file " + Quote(copy) + " -continue");
                CHECK(continued.WaitForExit() == 0);
                CHECK(ReadRecordedLogons().count == logons + 1);
                WaitForMessageBox("'" + copy + "'").PressAndClose(IDOK);
                CHECK(WaitUntil([] { return CountWizards() == 0; }));
                CHECK((StartValue(key) == command && IsStillRegistered(version) && ReadContinuationMark() == copy));
            }
            CHECK(Calls() == Strings{"A"});
            // What an administrator would do to give the run up, so that the next case starts from nothing.
            DeleteRunValue(kContinuationValue);
            DeleteRunOnceValue(kContinuationValue);
            DeleteAuthority();
            DeleteContinuationMark();
        }
    }
}

TEST_CASE("an administrator gives up a waiting run by deleting its copy, and the next logon or install ends it") {
    for (const bool atLogon : {true, false}) {
        CAPTURE(atLogon);
        const Image image;
        const Image other;
        const std::string users = PutFile(image.Root() + "users.csv", "c,u,a\n@default@,,\n");
        RunUpToReboot(image, License::Skipped, "UserTableCSV=..\\users.csv\n");
        // A table that lacks this PC's row may get it, so the run waits.
        PutFile(users, "c,u,a\nelsewhere,,\n");
        REQUIRE(DeleteRunOnceValue(kContinuationValue));
        const Process postponed = StartContinuation(image);
        WaitForMessageBox("no valid row for this computer").PressAndClose(IDOK);
        CHECK(WaitUntil([] { return CountWizards() == 0; }));
        REQUIRE(IsStillRegistered("winxp"));
        other.SkipLicense();
        other.PutScenario(App("C"));
        // The box tells the step, in either language.
        const std::string language = atLogon ? "0409" : "0411";
        PutFile(other.Root() + "Refused.ini", "[Generic]\nFileVersion=1.0\nDisplayLanguageID=" + language + "\n");
        const Process refused = other.StartWizard("-file ..\\Refused.ini");
        const DialogDriver box = WaitForMessageBox("HKLM\\SOFTWARE\\TARVO\\VRX\\KW");
        box.Screenshot("continuation-pending-give-up-" + language);
        if (atLogon)
            CHECK_MESSAGE(Contains(box.Message(), "To give it up, an administrator deletes the file"), box.Message());
        box.PressAndClose(IDOK);
        CHECK(refused.WaitForExit() == 1003);

        REQUIRE(RemoveEntry(ReadContinuationMark()));
        if (atLogon) {
            REQUIRE(DeleteRunOnceValue(kContinuationValue));
            const Process continued = StartContinuation(image);
            WaitForMessageBox("_Scenario.ini'").PressAndClose(IDOK);
            CHECK(continued.WaitForExit() == 1003);
            CheckNothingIsRegistered();
        }
        CHECK(Finish(other.StartWizard()) == 0);
        CHECK(Contains(LogText(), kTakenBack) == !atLogon);
        CHECK(Calls() == Strings{"A", "C"});
        CheckNothingIsRegistered();
    }
}

TEST_CASE("a continued run that a user without administrator rights ends leaves the account to an administrator") {
    const Image image;
    const Image other;
    RunUpToReboot(image);
    REQUIRE(SetFakeAccounts({.userIsAdmin = false, .logonSucceeds = false}));
    const Process continued = StartContinuation(image);
    WaitForMessageBox("could not be started as").PressAndClose(IDYES);
    WaitForMessageBox("administrator rights").PressAndClose(IDOK);
    CHECK(continued.WaitForExit() == 1003);
    CheckLeftForAdministrator(LogText());

    // The next start of an administrator, which a mark without its start value does not hold back.
    REQUIRE(SetFakeAccounts({}));
    other.SkipLicense();
    other.PutScenario(App("C"));
    CHECK(Finish(other.StartWizard()) == 0);
    CHECK(Contains(LogText(), kTakenBack));
    CHECK(Calls() == Strings{"A", "C"});
    CheckNothingIsRegistered();
}

TEST_CASE("only a registered continuation that has not gone on yet continues, and other starts touch no file") {
    const Image image;
    RunUpToReboot(image);
    const std::string copy = TempFolder() + "_Scenario.ini";
    const std::string actions = TempFolder() + "KWActReb.ini";
    const std::string leftActions = "[ActionAfterReboot]\nNum=1\nAction1=..\\APP\\Setup.exe Late /record C:\\late\n";
    const auto checkRefused = [&](const std::string& arguments, const std::string& text = "There is no installation") {
        CAPTURE(arguments);
        PutFile(actions, leftActions);
        const std::string log = LogText();
        const std::string scenario = FileBytes(copy);
        const Process refused = image.StartWizard(arguments);
        const DialogDriver box = WaitForMessageBox(text);
        box.Screenshot(text.empty() ? "no-continuation-0411" : "no-continuation-0409");
        box.PressAndClose(IDOK);
        CHECK(refused.WaitForExit() == 1003);
        CHECK((LogText() == log && FileBytes(copy) == scenario && FileBytes(actions) == leftActions));
    };

    // Beside the continued run, which waits in its second program.
    const std::string holdFile = "C:\\go on";
    const std::string recordB = "Setup.exe B /record " + std::string(kCallsFile) + " ";
    PutFile(copy, ReplaceAll(FileBytes(copy), recordB, recordB + "/waitfile \"" + holdFile + "\" "));
    REQUIRE(SetFakeAccounts({.logonSucceeds = false}));
    const Process continued = StartContinuation(image);
    WaitForMessageBox("could not be started as").PressAndClose(IDYES);
    REQUIRE(WaitUntil([] { return Calls().size() == 2; }));
    checkRefused("-file " + Quote(copy) + " -continue");
    REQUIRE(RemoveEntry(actions));
    PutFile(holdFile, "");
    CHECK(Finish(continued) == 0);
    CHECK(Calls() == Strings{"A", "B"});
    CheckNothingIsRegistered();

    // After the run has ended, and with the image's own scenario.
    checkRefused("-file " + Quote(copy) + " -continue");
    checkRefused("-file ..\\Scenario.ini -continue");
    // Without a scenario that names a language, in the user's.
    checkRefused("-file C:\\none.ini -continue", "");
    CHECK(Calls() == Strings{"A", "B"});
    CHECK_FALSE(PathExists("C:\\late"));
    RemoveEntry(holdFile);
}

TEST_CASE("a run that continues after a reboot takes its image, and only that, out of the deletions at the boot") {
    const Image image;
    const std::string sibling = WithoutBackslash(image.Root()) + "2\\file";
    PutFile(sibling, "");
    const std::string rename = image.Kitwrt() + "renamed";
    PutFile(rename, "");
    // As an earlier failed run with Wipewell=ON leaves them, beside those of other programs.
    for (const std::string& path : {image.Kitwrt() + "KW.INI", WithoutBackslash(image.Root()), sibling}) {
        REQUIRE(MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    }
    REQUIRE(MoveFileExA(rename.c_str(), "C:\\renamed", MOVEFILE_DELAY_UNTIL_REBOOT));
    // Pairs of source and target, of which an empty one deletes.
    const auto pending = [] {
        const RegistryKey key =
            RegistryKey::Open(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager", KEY_READ);
        std::string bytes(65536, '\0');
        auto size = static_cast<DWORD>(bytes.size());
        if (RegQueryValueExA(key.Get(), "PendingFileRenameOperations", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(bytes.data()), &size) != ERROR_SUCCESS) {
            size = 0;
        }
        bytes.resize(size);
        Strings texts = SplitExactly(bytes, '\0');
        if (texts.size() % 2) texts.pop_back();
        if (!texts.empty() && texts.back().empty() && (texts.end() - 2)->empty()) texts.resize(texts.size() - 2);
        return texts;
    };
    Strings others = pending();
    for (const std::string& path : {image.Kitwrt() + "KW.INI", WithoutBackslash(image.Root())}) {
        const auto entry = std::ranges::find(others, "\\??\\" + path);
        REQUIRE((entry != others.end() && entry + 1 != others.end() && entry[1].empty()));
        others.erase(entry, entry + 2);
    }
    RunUpToReboot(image);
    CHECK(pending() == others);
    CHECK(std::ranges::find(others, "\\??\\" + sibling) != others.end());
}

TEST_CASE("a list of renames at the boot that is not made of pairs stays as it is, and the run does not reboot") {
    using namespace std::string_literals;
    const Image image;
    image.SkipLicense();
    // Another program's rename, of which the target is lost: read in pairs, it would turn into a deletion.
    const std::wstring list = L"\\??\\" + ToWide(image.Kitwrt()) + L"KW.INI\0\0\\??\\C:\\other\0\0"s;
    const RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                              KEY_QUERY_VALUE | KEY_SET_VALUE);
    const auto bytes = [&] {
        std::wstring value(4096, L'\0');
        auto size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key.Get(), L"PendingFileRenameOperations", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS) {
            size = 0;
        }
        value.resize(size / sizeof(wchar_t));
        return value;
    };
    REQUIRE(RegSetValueExW(key.Get(), L"PendingFileRenameOperations", 0, REG_MULTI_SZ,
                           reinterpret_cast<const BYTE*>(list.data()),
                           static_cast<DWORD>(list.size() * sizeof(wchar_t))) == ERROR_SUCCESS);
    image.PutScenario(App("A", "/report 20000 0") + App("B"));
    CHECK(Finish(image.StartWizard()) == 1003);
    CHECK(bytes() == list);
    const std::string log = LogText();
    CHECK_MESSAGE(Contains(log, "cannot be read as pairs of names"), log);
    CHECK(Contains(log, "Restart the computer, then install what remains."));
    CheckNothingIsRegistered();
}

TEST_CASE("on Windows 98 a run that continues after a reboot takes back only its own image's removal at the logon") {
    SetWindowsVersion("win98");
    const Image image;
    image.SkipLicense();
    const std::string parent = ParentFolder(image.Root());
    const std::string ownTool = PutFile(parent + "Wipewell_1.exe", "");
    const std::string otherTool = PutFile(parent + "Wipewell_2.exe", "");
    // As the tool registers itself for the logon after a failed run with Wipewell=ON, and for another image.
    const std::string image2 = WithoutBackslash(image.Root()) + "2";
    const std::string other = Quote(otherTool) + " /n " + image2 + " /v TarvoKWWipewell_2";
    REQUIRE(WriteRunOnceValue("TarvoKWWipewell_1",
                              Quote(ownTool) + " /n " + WithoutBackslash(image.Root()) + " /v TarvoKWWipewell_1"));
    REQUIRE(WriteRunOnceValue("TarvoKWWipewell_2", other));
    image.PutScenario(App("A", "/report 20000 0") + App("B"));
    const Process wizard = image.StartWizard();
    WaitForMessageBox(kRebootNotice);
    CHECK_FALSE(RunOnceValueExists("TarvoKWWipewell_1"));
    CHECK_FALSE(PathExists(ownTool));
    CHECK(RegistryKey::Open(HKEY_LOCAL_MACHINE, kRunOnceKey, KEY_READ).Text("TarvoKWWipewell_2") == other);
    CHECK(PathExists(otherTool));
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

    // A value that no file can hold is named, as where the driver installer's input file cannot hold it.
    image.PutScenario("LogSummary=ON\n" + App("A", "/report 20000 0") + App("B") +
                      "[PrinterObject.P]\nDriverName=D\nPortSectionName=Port.P\nComment=" + std::string(32'767, 'c') +
                      "\n");
    RemoveEntry(kCallsFile);
    CHECK(Finish(image.StartWizard()) == 1003);
    CHECK(Calls() == Strings{"A"});
    const std::string log = LogText();
    CHECK_MESSAGE(Contains(log, "A file could not be loaded. '" + TempFolder() +
                                    "_Scenario.ini' 'PrinterObject.P' "
                                    "'Comment'|"),
                  log);
    CHECK(Contains(SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv")).back(), ",NG,"));
    CheckNothingIsRegistered();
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

TEST_CASE("a reboot that the system refuses can be left to the user, before the rest of the run and after it") {
    const struct {
        const char* flags;
        DWORD exitCode;
    } cases[] = {{"10000", 0}, {"20000", 3010}};
    for (const auto& [flags, exitCode] : cases) {
        CAPTURE(exitCode);
        const Image image;
        image.SkipLicense();
        image.PutScenario(App("A", "/report " + std::string(flags) + " 0") + App("B"));
        const Process wizard = image.StartWizard();
        const DialogDriver asking = exitCode == 3010 ? WaitForMessageBox(kRebootNotice) : WaitForFinishPage();
        // Wine reboots by starting this program.
        REQUIRE(RemoveEntry(NativeSystemFolder() + "wineboot.exe"));
        PutFile(NativeSystemFolder() + "wineboot.exe", "");
        if (exitCode == 3010) {
            asking.PressAndClose(IDOK);
        } else {
            // The page offers to restart now, and has that chosen.
            asking.Press(IDC_FINISH);
        }
        WaitForMessageBox("could not be restarted").PressAndClose(IDRETRY);
        WaitForMessageBox("could not be restarted").PressAndClose(IDCANCEL);
        CHECK(wizard.WaitForExit() == exitCode);
        CHECK((StartValue(kRunOnceKey) != "") == (exitCode == 3010));
        CHECK(Calls() == (exitCode == 3010 ? Strings{"A"} : Strings{"A", "B"}));
    }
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
        REQUIRE(WriteContinuationMark(image.Root() + "Scenario.ini"));
        CHECK(Finish(image.StartWizard("-file ..\\Scenario.ini -continue")) == 0);
        CHECK(Calls() == calls);
        const std::string log = LogText();
        CHECK_MESSAGE(Contains(log, "cmd.exe /c exit 7' has ended.|    Exit code=7|"), log);
        CHECK_MESSAGE(Contains(log, "/exit' has ended.|    Exit code=0|"), log);
    }
}

TEST_CASE("a failed after-reboot action is named, and a process that an action left cannot end the next") {
    const struct {
        const char* silentInstall;
        Strings calls;
    } cases[] = {{"", {"A", "B", "Second"}}, {"ForceReboot=ON\n", {"Second"}}};
    for (const auto& [silentInstall, calls] : cases) {
        CAPTURE(silentInstall);
        for (const char* file : {"C:\\second", "C:\\stray"}) RemoveEntry(file);
        const Image image;
        PutFile(image.Kitwrt() + "KW.INI", std::string("[SilentInstall]\n") + silentInstall);
        image.PutScenario(App("A") + App("B"));
        const std::string child = PutFile("C:\\child\\Setup.exe", FileBytes(image.Root() + "APP\\Setup.exe"));
        // The first action hands over to a process that reports a failure once the second action runs.
        const std::string first =
            SystemFolder() + "cmd.exe /c start " + child + " Child /waitfile C:\\second /report 1 9 /record C:\\stray";
        const std::string second = "..\\APP\\Setup.exe Second /record " + std::string(kCallsFile) +
                                   " /record C:\\second /waitfile C:\\stray /report 1 5";
        PutFile(TempFolder() + "KWActReb.ini",
                "[ActionAfterReboot]\nNum=2\nAction1=" + first + "\nAction2=" + second + "\n");
        REQUIRE(WriteContinuationMark(image.Root() + "Scenario.ini"));
        CHECK(Finish(image.StartWizard("-file ..\\Scenario.ini -continue")) == 1003);
        CHECK(Calls() == calls);
        const std::string log = LogText();
        CHECK_MESSAGE(Contains(log, "A report for '" + first + "' came after its end and was ignored.|    Report=1#9|"),
                      log);
        CHECK_MESSAGE(Contains(log, "'" + second + "' could not be installed.|    Error code=5|"), log);
        CHECK_MESSAGE(log.ends_with("The installation was stopped.|"), log);
    }
}

TEST_CASE("after-reboot actions run only in the continuation of the run that left them") {
    const Image image;
    image.SkipLicense();
    const std::string action = "..\\APP\\Setup.exe ActionOfRun1 /record " + std::string(kCallsFile);
    // The reboot that the finish page offers is not followed by a continuation.
    image.PutScenario(App("A", "/action \"" + action + "\" /report 10000 0"));
    CHECK(Finish(image.StartWizard()) == 0);
    const std::string log = LogText();
    CHECK_MESSAGE(Contains(log, "no restart continues this install:|    " + action + "||"), log);
    CHECK_FALSE(PathExists(TempFolder() + "KWActReb.ini"));

    // As a run that was ended by force would leave them.
    PutFile(TempFolder() + "KWActReb.ini", "[ActionAfterReboot]\nNum=1\nAction1=" + action + "\n");
    image.PutScenario(App("C", "/report 20000 0") + App("D"));
    const Process first = image.StartWizard();
    WaitForMessageBox(kRebootNotice).PressAndClose(IDOK);
    first.WaitForExit();
    CHECK(Finish(Process(WaitForFinishPage().ProcessId())) == 0);
    CHECK(Calls() == Strings{"A", "C", "D"});
    const std::string laterLog = LogText();
    CHECK_MESSAGE(Contains(laterLog, "left for after a restart were removed unrun:|    " + action + "||"), laterLog);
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

TEST_CASE("a log path to which the user table gives a percent sign is the one log of a continued run") {
    const Image image;
    image.SkipLicense();
    PutFile(image.Root() + "users.csv", "c,u,a,$LOGNAME$,$NEST$\n@default@,,,%MACHINE%-print,%MACHINE%\n");
    image.PutScenario("LogFile=" + TempFolder() + "$LOGNAME$.log\nLogSummary=ON\nUserTableCSV=..\\users.csv\n" +
                      App("A", "/report 20000 0") + Driver("D") + "[PassThrough]\nG=[$NEST$]\n");
    const Process first = image.StartWizard();
    WaitForMessageBox(kRebootNotice).PressAndClose(IDOK);
    first.WaitForExit();
    CHECK(Finish(Process(WaitForFinishPage().ProcessId())) == 0);
    CHECK(Calls() == Strings{"A", "D"});

    // Table values are not searched for placeholders, in the first run or the continued one.
    const std::string log = TempFolder() + "%MACHINE%-print.log";
    CHECK_FALSE(PathExists(TempFolder() + ComputerName() + "-print.log"));
    const std::string text = ReadFileBytes(log).value_or("");
    CHECK_MESSAGE((CountOf(text, "Add Drivers and Utilities Wizard install log") == 1 &&
                   Contains(text, "'A' was installed") && Contains(text, "The driver installer was started.")),
                  text);
    const Strings summary = SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv"));
    REQUIRE(summary.size() == 2);
    CHECK(summary[1].ends_with(",OK," + log));
    CHECK(ReadProfileValue("C:\\input.ini", "Generic", "LogFile") == log);
    CHECK(ReadProfileValue("C:\\input.ini", "PassThrough", "G") == "[%MACHINE%]");
}

TEST_CASE("a continuation copy that was cut short installs nothing and ends the run as unreadable") {
    const Image image;
    image.SkipLicense();
    image.PutScenario(App("A", "/report 20000 0") + App("B"));
    const Process first = image.StartWizard();
    const DialogDriver notice = WaitForMessageBox(kRebootNotice);
    // As a PC that went down while the copy was written would leave it.
    const std::string copy = TempFolder() + "_Scenario.ini";
    const std::string whole = FileBytes(copy);
    REQUIRE(Contains(whole, "[Install.B]"));
    PutFile(copy, whole.substr(0, Find(whole, "[Install.B]")));
    notice.PressAndClose(IDOK);
    first.WaitForExit();

    const DialogDriver box = WaitForMessageBox("could not be loaded");
    CHECK_MESSAGE(Contains(box.Message(), "_Scenario.ini'"), box.Message());
    const Process continued(box.ProcessId());
    box.PressAndClose(IDOK);
    CHECK(continued.WaitForExit() == 1003);
    CHECK(Calls() == Strings{"A"});
}

TEST_CASE("a fresh start while a run waits for the next logon is refused, and the waiting run still goes on") {
    const Image image;
    const Image other;
    const Image unpacked;
    RemoveEntry(TempFolder() + "tvqz_summ.csv");
    // The waiting run's image stays for its continuation, though its scenario asks to remove it after a refusal.
    RunUpToReboot(image, License::Skipped, "LogSummary=ON\nWipewell=ON\n");
    const std::string copy = TempFolder() + "_Scenario.ini";
    const std::string actions =
        PutFile(TempFolder() + "KWActReb.ini", "[ActionAfterReboot]\nNum=1\nAction1=..\\APP\\Setup.exe Late /record " +
                                                   std::string(kCallsFile) + "\n");
    const auto waitingRun = [&] {
        return Strings{FileBytes(copy),        FileBytes(actions),       StartValue(kRunOnceKey),
                       ReadContinuationMark(), ReadAuthority().username, LogText()};
    };
    const Strings waiting = waitingRun();
    const std::string ownLog = PutFile("C:\\own.log", "An earlier run\r\n");
    // The waiting run's log and image under other names: a drive mapped to its folder, the short name, the name
    // through the drive of the build machine's root.
    const std::string waitingLog = MapDrive('S', TempFolder()) + "INTQXN.LOG";
    const struct {
        const Image* from;
        std::string keys;
        bool hasOwnRecord;
        /// Where the start is made from, when not the image's own name.
        std::string root;
    } starts[] = {
        {&other, "", false},
        {&other, "LogFile=" + ownLog + "\nLogSummary=ON\n", true},
        {&other, "LogFile=" + waitingLog + "\nLogSummary=ON\n", false},
        // As a package that its runner unpacked while the run waits: it would stay behind unused.
        {&unpacked, "Wipewell=ON\n", false},
        {&image, "", false},
        {&image, "", false, ShortSpelling(image.Root())},
        {&image, "", false, RootDriveSpelling(image.Root())},
    };
    for (const auto& [from, keys, hasOwnRecord, root] : starts) {
        CAPTURE(keys);
        CAPTURE(root);
        if (from != &image) from->PutScenario(keys + App("C", "/report 20000 0"));
        const Process fresh =
            root.empty() ? from->StartWizard() : Process(root + "KITWRT\\KWQZ.exe", "-file ..\\Scenario.ini", "C:\\");
        const DialogDriver box = WaitForMessageBox("Another installation waits to go on at the next logon");
        box.Screenshot("continuation-pending-0409");
        // Its record is written, and the box holds up no other start.
        CHECK_FALSE(IsInstallRunning());
        box.PressAndClose(IDOK);
        CHECK(fresh.WaitForExit() == 1003);
        CHECK(waitingRun() == waiting);
        CHECK(IsFile(image.Kitwrt() + "KWQZ.exe"));
        CHECK_FALSE(PathExists(TempFolder() + "tvqz_summ.csv"));
        CHECK(Calls() == Strings{"A"});
        if (from == &unpacked) CHECK(WaitUntil([&] { return !PathExists(unpacked.Root()); }));
        if (!hasOwnRecord) continue;
        // Added to what stood there, which a refused start never shortens.
        const std::string log = ReplaceAll(FileBytes(ownLog), "\r\n", "|");
        CHECK_MESSAGE((log.starts_with("An earlier run|**********|") && CountOf(log, "install log") == 1 &&
                       Contains(log, "|    Another installation waits to go on at the next logon") &&
                       log.ends_with("Error code=40#1003|")),
                      log);
        const Strings summary = SplitLines(FileBytes("C:\\tvqz_summ.csv"));
        REQUIRE(summary.size() == 2);
        CHECK(SplitExactly(summary[1], ',').at(3) == "NG");
    }

    // The logon's continuation, which starts while a refused start's box is still open, goes on.
    other.PutScenario(App("C"));
    const Process refused = other.StartWizard();
    const DialogDriver box = WaitForMessageBox("Another installation waits to go on at the next logon");
    const Process continued = StartContinuation(image);
    CHECK(Finish(Process(WaitForFinishPage().ProcessId())) == 0);
    box.PressAndClose(IDOK);
    CHECK(refused.WaitForExit() == 1003);
    CHECK(Calls() == Strings{"A", "B", "Late"});
    CheckNothingIsRegistered();

    // A mark that nothing will start again, as a continued run ended from outside leaves it, holds nothing back.
    REQUIRE(WriteContinuationMark(PutFile(copy, FileBytes(other.Root() + "Scenario.ini"))));
    other.SkipLicense();
    other.PutScenario(App("C"));
    CHECK(Finish(other.StartWizard()) == 0);
    CHECK(Calls() == Strings{"A", "B", "Late", "C"});
    DeleteContinuationMark();
}
