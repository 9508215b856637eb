#include "base/system.h"
#include "base/text.h"
#include "common/access_control.h"
#include "common/credentials/scrambler.h"
#include "common/run_keys.h"
#include "image.h"
#include "recording_wizard.h"
#include "support/driver.h"
#include "support/fake_account.h"

using namespace kw;
using namespace kw::test;

namespace {

constexpr DWORD kFailed = 0xFFFFFFFF;
constexpr int kReadAndExecute = 5;

/// The wizard's arguments and current folder. The record is used up.
Strings WizardStart() {
    REQUIRE(WaitUntil([] { return IsFile(kWizardRecord); }));
    const Strings lines = SplitLines(FileBytes(kWizardRecord));
    REQUIRE(WaitUntil([] { return RemoveEntry(kWizardRecord); }));
    return lines;
}

std::string Scrambled(const std::string& plain) {
    std::string scrambled;
    REQUIRE(ScrambleText(plain, scrambled) == S_OK);
    return scrambled;
}

std::string AccountKeys(const Credentials& account) {
    return "AnotherAuthority=ON\r\nUsername=" + Scrambled(account.user) +
           "\r\nPassword=" + Scrambled(account.password) +
           (account.domain.empty() ? "" : "\r\nDomain=" + Scrambled(account.domain)) + "\r\n";
}

struct VistaImage : Image {
    explicit VistaImage(const std::string& genericKeys) {
        SetWindowsVersion("vista");
        PutFile(folder + "Scenario.ini", "[Generic]\r\n" + genericKeys);
    }

    /// With the launcher's twin in place of the launcher.
    VistaImage(const std::string& genericKeys, const FakeAccounts& accounts) : VistaImage(genericKeys) {
        CopyBuilt("tests\\launcher\\qzsetup_twin.exe", launcher);
        REQUIRE(SetFakeAccounts(accounts));
    }

    void CheckWizardStarted(const std::string& scenario = "", const std::string& more = "") const {
        const std::string file = scenario.empty() ? folder + "Scenario.ini" : scenario;
        CHECK(WizardStart() ==
              Strings{"\"KITWRT\\KWQZ.exe\" -file " + Quote(file) + " -duplication " + Quote(LoggedOnUserName()) + more,
                      folder});
    }

    // Wine keeps a DACL as Unix permissions, so a grant shows only when it is for Everyone on a private folder.
    // The parent must be private too, since its entries are inherited whenever a DACL is written.
    void MakePrivate() const { REQUIRE(RunOnHost(folder, "chmod 700 . ..") == 0); }
    /// The octal digit of the permissions of others.
    int RightsOfEveryone() const { return RunOnHost(folder, "exit $(( 0$(stat -c %a .) & 7 ))"); }
};

}  // namespace

TEST_CASE("before Vista the wizard gets the command line unread and whole") {
    const Image image;
    for (const std::string version : {"win98", "winxp"}) {
        CAPTURE(version);
        SetWindowsVersion(version);
        CHECK(Process(image.launcher).WaitForExit() == 0);
        CHECK(WizardStart() == Strings{"-file ..\\SCENARIO.INI", image.folder + "KITWRT\\"});
    }
    const std::string arguments = "-FILE \"a  表.ini\" stray " + std::string(600, 'x');
    CHECK(Process(image.launcher, arguments).WaitForExit() == 0);
    CHECK(WizardStart().at(0) == arguments);
}

TEST_CASE("on Vista an administrator gets the wizard at once") {
    const VistaImage image("AnotherAuthority=OFF\r\nWipewell=ON\r\n");
    CHECK(Process(image.launcher).WaitForExit() == 0);
    image.CheckWizardStarted();
    image.CheckKept();
}

TEST_CASE("a wizard that cannot be started gives -1") {
    const VistaImage image(AccountKeys({"admin", "", "secret"}), {});
    REQUIRE(RemoveEntry(image.wizard));
    CHECK(Process(image.launcher, "-duplication").WaitForExit() == kFailed);
    CHECK(Process(image.launcher).WaitForExit() == kFailed);
    CHECK(ReadRecordedLogons().count == 1);
    SetWindowsVersion("winxp");
    CHECK(Process(image.launcher).WaitForExit() == kFailed);
}

TEST_CASE("a mistyped switch is shown, and removes nothing whatever the scenario says") {
    const struct {
        const char* keys;
        const char* arguments;
        const char* misread;
    } cases[] = {
        {"Wipewell=ON", "-File x.ini", "-File"},
        {"Wipewell=ON", "-oops -file missing.ini", "-oops"},
        {"Wipewell=OFF", "-file ..\\wipe.ini -oops", "-oops"},
        {"Wipewell=ON", "-file x.ini y.ini", "y.ini"},
        // Without its path the switch would install the image's own scenario.
        {"Wipewell=ON", "-file", "-file"},
        {"Wipewell=ON", "-duplication -file", "-file"},
        // As in the wizard, the value may come from the user table.
        {"Wipewell=$WIPE$\r\nUserTableCSV=..\\users.csv", "stray -continue", "stray"},
    };
    for (const auto& test : cases) {
        INFO(std::string(test.keys), " ", std::string(test.arguments));
        const VistaImage image(test.keys);
        PutFile(image.folder + "users.csv", "c,u,a,$WIPE$\r\n@default@,,,ON\r\n");
        PutFile(image.folder + "wipe.ini", "[Generic]\r\nWipewell=ON\r\n");
        const Process launcher(image.launcher, test.arguments, image.folder);
        const DialogDriver refusal = WaitForMessageBox("解釈できません");
        CHECK(EndsWith(refusal.Message(), "'" + std::string(test.misread) + "'"));
        if (test.misread == cases[0].misread) refusal.Screenshot("launcher-misread-switch");
        refusal.PressAndClose(IDOK);
        CHECK(launcher.WaitForExit() == kFailed);
        image.CheckKept();
    }
    CHECK_FALSE(PathExists(kWizardRecord));
}

TEST_CASE("a mistyped switch is shown in the language of the system (English Windows)") {
    const VistaImage image("Wipewell=ON\r\n");
    const Process launcher(image.launcher, "-File x.ini", image.folder);
    const DialogDriver refusal = WaitForMessageBox("not understood");
    CHECK(EndsWith(refusal.Message(), "'-File'"));
    refusal.Screenshot("launcher-misread-switch-english");
    refusal.PressAndClose(IDOK);
    CHECK(launcher.WaitForExit() == kFailed);
}

TEST_CASE("an ordinary user installs under the scenario's account") {
    const VistaImage image(AccountKeys({"管理者", "OFFICE", "p\"ソ w"}), {.userIsAdmin = false});
    CHECK(Process(image.launcher, "-file \"x y.ini\"").WaitForExit() == 0);
    image.CheckWizardStarted("x y.ini");

    const auto [count, account, command] = ReadRecordedLogons();
    CHECK(count == 1);
    CHECK(Strings{account.user, account.domain, account.password} == Strings{"管理者", "OFFICE", "p\"ソ w"});
    CHECK(Strings{command.program, command.commandLine, command.folder} ==
          Strings{image.launcher,
                  Quote(image.launcher) + " -file \"x y.ini\" -duplication " + Quote(LoggedOnUserName()),
                  image.folder});
    CHECK((command.logonFlags | command.creationFlags) == 0);
}

TEST_CASE("the scenario's account may be switched on by the user table, as in the wizard") {
    const VistaImage image(
        ReplaceAll(AccountKeys({"管理者", "", "p"}), "=ON", "=$AUTH$") + "UserTableCSV=..\\users.csv\r\n",
        {.userIsAdmin = false});
    PutFile(image.folder + "users.csv", "c,u,a,\"$AUTH$\"\r\n@default@,,,\"ON\"\r\n");
    CHECK(Process(image.launcher, "-file x.ini").WaitForExit() == 0);
    image.CheckWizardStarted("x.ini");
    CHECK(ReadRecordedLogons().count == 1);
    CHECK(ReadRecordedLogons().account.user == "管理者");
}

TEST_CASE("a continued run takes its account from the registry") {
    const VistaImage image(AccountKeys({"scenario", "", "old"}), {.userIsAdmin = false});
    REQUIRE(WriteAuthority({"ON", "", Scrambled("registry"), Scrambled("new")}));
    REQUIRE(WriteContinuationMark("C:\\_Scenario.ini"));
    CHECK(Process(image.launcher, "-file C:\\_Scenario.ini -continue").WaitForExit() == 0);
    image.CheckWizardStarted("C:\\_Scenario.ini", " -continue");
    const Credentials account = ReadRecordedLogons().account;
    CHECK(Strings{account.user, account.domain, account.password} == Strings{"registry", "", "new"});
}

TEST_CASE("the folder is open to the account only while the second instance lives") {
    const VistaImage image(AccountKeys({kEveryone, "", "secret"}), {.otherIsAdmin = false});
    image.MakePrivate();
    for (const bool dies : {false, true}) {
        CAPTURE(dies);
        const Process first(image.launcher);
        const DialogDriver refusal = WaitForMessageBox("Administrators権限");
        CHECK(image.RightsOfEveryone() == kReadAndExecute);
        CHECK(first.IsRunning());
        dies ? Process(refusal.ProcessId()).Kill() : refusal.PressAndClose(IDOK);
        CHECK(first.WaitForExit() == (dies ? kFailed : 0));
        CHECK(image.RightsOfEveryone() == 0);
    }
    image.CheckKept();
    CHECK_FALSE(PathExists(kWizardRecord));
}

TEST_CASE("without the launcher event the folder is closed again and the launcher gives -1") {
    const VistaImage image(AccountKeys({kEveryone, "", "secret"}), {});
    image.MakePrivate();
    const KernelHandle takesTheName(CreateMutexA(nullptr, FALSE, "Tarvo_Kumquel_TvSetup"));
    CHECK(Process(image.launcher).WaitForExit() == kFailed);
    CHECK(image.RightsOfEveryone() == 0);
}

TEST_CASE("without a usable account the user chooses between the own account and the clean-up") {
    const struct {
        std::string name;
        std::string keys;
        std::string question;
    } cases[] = {
        {"launcher-no-user", "AnotherAuthority=ON\r\nUsername=damaged\r\n", "指定されていません"},
        {"launcher-logon-failed", AccountKeys({kEveryone, "", "wrong"}), "失敗しました"},
    };
    for (const auto& test : cases) {
        CAPTURE(test.name);
        const VistaImage image(test.keys + "Wipewell=ON\r\n");
        image.MakePrivate();
        for (const int answer : {IDYES, IDNO}) {
            const Process launcher(image.launcher);
            const DialogDriver question = WaitForMessageBox(test.question);
            CHECK(WaitUntil([&] { return question.FocusedId() == IDNO; }));
            CHECK(image.RightsOfEveryone() == 0);
            question.Screenshot(test.name);
            question.PressAndClose(answer);
            CHECK(launcher.WaitForExit() == 0);
            answer == IDYES ? image.CheckWizardStarted() : image.CheckRemoved();
        }
        CHECK_FALSE(PathExists(kWizardRecord));
    }
}

TEST_CASE("a start that the launcher ends itself leaves the record that the wizard would leave") {
    constexpr char kStopped[] = "以下のｴﾗｰが発生したためｲﾝｽﾄｰﾙを中断しました。|    ";
    constexpr char kCancelled[] = "ﾕｰｻﾞによってｲﾝｽﾄｰﾙが中断されました。|";
    constexpr char kAnsweredNo[] = "次の質問に[いいえ]が選択されました：";
    const struct {
        const char* name;
        std::string keys;
        FakeAccounts accounts;
        const char* arguments;
        /// Part of the box, which the record tells in full.
        const char* box;
        int answer;
        bool waitingRun;
        DWORD exitCode;
        std::string ending;
        /// What the log holds before; none when it is missing. The separator stands only between two runs.
        const char* earlier = "An earlier run\r\n";
    } cases[] = {
        {"not an administrator",
         "",
         {.userIsAdmin = false},
         "",
         "Administrators権限",
         IDOK,
         false,
         0,
         "|    エラーコード=40#1003|"},
        {"no user, and a No",
         "AnotherAuthority=ON\r\n",
         {},
         "",
         "指定されていません",
         IDNO,
         false,
         0,
         "|    エラーコード=40#1223||" + std::string(kCancelled),
         ""},
        {"no logon, and a No",
         AccountKeys({"admin", "", "wrong"}),
         {.logonSucceeds = false},
         "",
         "失敗しました",
         IDNO,
         false,
         0,
         "|    エラーコード=40#1003|"},
        // The scenario that it names may be another than the one meant.
        {"a mistyped switch",
         "",
         {},
         "-file ..\\other.ini -oops",
         "解釈できません",
         IDOK,
         false,
         kFailed,
         "|    エラーコード=40#1003|",
         nullptr},
        {"another run waits",
         "",
         {},
         "",
         "別のインストールが次回のログオン",
         IDOK,
         true,
         kFailed,
         "|    エラーコード=40#1003|"},
    };
    for (const auto& test : cases) {
        CAPTURE(std::string(test.name));
        const std::string logFolder = NewFolder();
        const std::string log = logFolder + "run.log";
        if (test.earlier) PutFile(log, test.earlier);
        const VistaImage image(test.keys + "LogSummary=ON\r\nLogFile=" + log + "\r\n", test.accounts);
        const std::string copy = PutFile(NewFolder() + "_Scenario.ini", "[Generic]\r\nLogFile=C:\\other.log\r\n");
        if (test.waitingRun) {
            REQUIRE(WriteRunValue(kContinuationValue, Quote(image.launcher) + " -file " + Quote(copy) + " -continue"));
            REQUIRE(WriteContinuationMark(copy));
        }
        const Process launcher(image.launcher, test.arguments, image.folder);
        const DialogDriver box = WaitForMessageBox(test.box);
        const std::string told = box.Message();
        box.PressAndClose(test.answer);
        CHECK(launcher.WaitForExit() == test.exitCode);
        const std::string record = ReplaceAll(FileBytes(log), "\r\n", "|");
        const std::string before = test.earlier && *test.earlier ? "An earlier run|**********|" : "";
        CHECK_MESSAGE(record.starts_with(before + "ﾄﾞﾗｲﾊﾞとﾕｰﾃｨﾘﾃｨの追加ｳｨｻﾞｰﾄﾞ導入ﾛｸﾞ|"), record);
        const bool answered = test.answer == IDNO;
        const std::string error = answered ? kAnsweredNo + told : told;
        const std::string expected =
            test.ending.ends_with(kCancelled) ? error + test.ending : kStopped + error + test.ending;
        CHECK_MESSAGE(record.ends_with(expected), record);
        const Strings summary = SplitLines(FileBytes(logFolder + "tvqz_summ.csv"));
        REQUIRE(summary.size() == 2);
        CHECK(summary[1].ends_with(",NG," + log));
        CHECK_FALSE(PathExists(kWizardRecord));
        DeleteRunValue(kContinuationValue);
        DeleteContinuationMark();
    }
}

TEST_CASE("an ordinary user is refused in the language of the system (English Windows)") {
    const VistaImage image("Wipewell=OFF\r\n", {.userIsAdmin = false});
    const Process launcher(image.launcher);
    const DialogDriver refusal = WaitForMessageBox("does not have administrator rights");
    CHECK(refusal.Text() == "Add Drivers and Utilities Wizard");
    refusal.Screenshot("launcher-not-admin-english");
    refusal.PressAndClose(IDOK);
    CHECK(launcher.WaitForExit() == 0);
    CHECK_FALSE(PathExists(kWizardRecord));
}

TEST_CASE("an account without rights is refused even without language files, and the image removed") {
    const VistaImage image(AccountKeys({"guest", "", "secret"}) + "Wipewell=ON\r\n", {.otherIsAdmin = false});
    REQUIRE(RemoveTree(image.folder + "KITWRT\\RES"));
    const Process launcher(image.launcher, "", image.folder);
    const DialogDriver refusal = WaitForMessageBox("Administrators権限");
    CHECK(refusal.Text() == "ﾄﾞﾗｲﾊﾞとﾕｰﾃｨﾘﾃｨの追加ｳｨｻﾞｰﾄﾞ");
    refusal.Screenshot("launcher-not-admin");
    refusal.PressAndClose(IDOK);
    CHECK(launcher.WaitForExit() == 0);
    image.CheckRemoved();
    CHECK_FALSE(PathExists(kWizardRecord));
    // Nor is a log begun, which would have no texts.
    CHECK_FALSE(PathExists(TempFolder() + "INTQXN.LOG"));
}

TEST_CASE("a continued run refused to an ordinary user waits for an administrator's logon") {
    const VistaImage image("", {.userIsAdmin = false});
    const std::string folder = NewFolder();
    const std::string log = PutFile(folder + "INTQXN.LOG", "The first part\r\n");
    const std::string scenario = PutFile(folder + "_Scenario.ini", "[Generic]\r\nWipewell=ON\r\nLogSummary=ON\r\n");
    const std::string command = Quote(image.launcher) + " -file " + Quote(scenario) + " -continue";
    REQUIRE(WriteRunValue(kContinuationValue, command));
    REQUIRE(WriteAuthority({"OFF", "", "", ""}));
    REQUIRE(WriteContinuationMark(scenario));
    const Process launcher(image.launcher, "-file " + Quote(scenario) + " -continue");
    WaitForMessageBox("Administrators権限").PressAndClose(IDOK);
    CHECK(launcher.WaitForExit() == 0);
    image.CheckKept();
    CHECK(RegistryKey::Open(HKEY_LOCAL_MACHINE, kRunKey, KEY_READ).Text(kContinuationValue) == command);
    CHECK(ReadAuthority().anotherAuthority == "OFF");
    CHECK_FALSE(PathExists(kWizardRecord));
    // One line in the log of the run's first part, in the user's Japanese, and no end of the run.
    const Strings lines = SplitLines(FileBytes(log));
    REQUIRE(lines.size() == 2);
    CHECK(lines[1].ends_with("Administrators権限がありません。"));
    CHECK_FALSE(PathExists(folder + "tvqz_summ.csv"));
}

TEST_CASE("a No to a continued run that another logon went on with meanwhile leaves the run to that logon") {
    const VistaImage image("");
    const std::string folder = NewFolder();
    const std::string log = PutFile(folder + "run.log", "The first part\r\n");
    const std::string scenario = PutFile(folder + "_Scenario.ini",
                                         "[Generic]\r\nWipewell=ON\r\nLogSummary=ON\r\nDisplayLanguageID=0409\r\n"
                                         "LogFile=" +
                                             log + "\r\n");
    REQUIRE(WriteContinuationMark(scenario));
    REQUIRE(WriteAuthority({"ON", "", "", Scrambled("secret")}));
    const Process launcher(image.launcher, "-file " + Quote(scenario) + " -continue");
    const DialogDriver question = WaitForMessageBox("The scenario file does not name a user");
    // As the wizard of the other logon takes the registration back once it installs.
    REQUIRE(DeleteContinuationMark());
    question.PressAndClose(IDNO);
    CHECK(launcher.WaitForExit() == 0);
    image.CheckKept();
    CHECK(FileBytes(log) == "The first part\r\n");
    CHECK_FALSE(PathExists(folder + "tvqz_summ.csv"));
}

TEST_CASE("a continued run that is not the registered one is refused before it starts the wizard or writes a line") {
    const struct {
        bool userIsAdmin;
        const char* registeredCopy;
    } cases[] = {{true, ""}, {false, ""}, {false, "C:\\other\\_Scenario.ini"}};
    for (const auto& [userIsAdmin, registeredCopy] : cases) {
        CAPTURE(userIsAdmin);
        CAPTURE(registeredCopy);
        const VistaImage image("", {.userIsAdmin = userIsAdmin});
        const std::string folder = NewFolder();
        const std::string log = PutFile(folder + "INTQXN.LOG", "The first part\r\n");
        const std::string scenario = PutFile(folder + "_Scenario.ini", "[Generic]\r\nWipewell=ON\r\nLogSummary=ON\r\n");
        DeleteContinuationMark();
        if (*registeredCopy) REQUIRE(WriteContinuationMark(registeredCopy));
        const Process launcher(image.launcher, "-file " + Quote(scenario) + " -continue");
        WaitForMessageBox("再起動後の続行が登録されていない").PressAndClose(IDOK);
        CHECK(launcher.WaitForExit() == kFailed);
        image.CheckKept();
        CHECK(FileBytes(log) == "The first part\r\n");
        CHECK_FALSE(PathExists(folder + "tvqz_summ.csv"));
        CHECK_FALSE(PathExists(kWizardRecord));
        CHECK(ReadContinuationMark() == registeredCopy);
    }
}

TEST_CASE("No to a continued run without a usable account ends it for good, in its language, log and summary") {
    const struct {
        const char* question;
        AuthorityRecord account;
    } cases[] = {
        {"The scenario file does not name a user to install as.", {"ON", "", "", Scrambled("secret")}},
        {"The installation could not be started as the user named in the scenario file.",
         {"ON", "", Scrambled(kEveryone), Scrambled("wrong")}},
    };
    for (const auto& [question, account] : cases) {
        CAPTURE(question);
        const VistaImage image("");
        const std::string folder = NewFolder();
        const std::string log = PutFile(folder + "run.log", "The first part\r\n");
        // The user's language is Japanese.
        const std::string scenario = PutFile(folder + "_Scenario.ini",
                                             "[Generic]\r\nWipewell=ON\r\nDisplayLanguageID=0409\r\nLogSummary=ON\r\n"
                                             "Time=2026/01/02 03:04:05\r\nLogFile=" +
                                                 log + "\r\n");
        REQUIRE(WriteRunValue(kContinuationValue, Quote(image.launcher) + " -continue"));
        REQUIRE(WriteContinuationMark(scenario));
        REQUIRE(WriteAuthority(account));
        const Process launcher(image.launcher, "-file " + Quote(scenario) + " -continue");
        WaitForMessageBox(question).PressAndClose(IDNO);
        CHECK(launcher.WaitForExit() == 0);
        image.CheckRemoved();
        CHECK_FALSE(RunValueExists(kContinuationValue));
        CHECK(ReadContinuationMark() == "");
        CHECK_FALSE(RegistryKey::Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TARVO\\VRX\\KW\\Authority", KEY_READ));
        CHECK(ReplaceAll(FileBytes(log), "\r\n", "|") ==
              "The first part|This question was answered No: " + std::string(question) +
                  " Do you want to install as the user who is logged on?|    Error code=40#1223||The installation "
                  "was cancelled by the user.|");
        const Strings summary = SplitLines(FileBytes(folder + "tvqz_summ.csv"));
        REQUIRE(summary.size() == 2);
        CHECK(summary[1].starts_with("2026/01/02 03:04:05,"));
        CHECK(summary[1].ends_with(",NG," + log));
    }
}

TEST_CASE("a start while a run waits for the next logon is refused before it can remove the image") {
    // The user is no administrator, so a start that goes on removes the image as the scenario asks.
    // A refused start from another image than the waiting run's is removed all the same, as a package that its runner
    // unpacked meanwhile would stay behind unused. A waiting run whose image is gone, as on removed media, waits for
    // nothing.
    // The waiting run may name its image otherwise than this start does, and it is still the same image.
    using Spelling = std::string (*)(const std::string& folder);
    const Spelling same = [](const std::string& folder) { return folder; };
    const Spelling elsewhere = [](const std::string&) { return std::string("C:\\elsewhere\\"); };
    const struct {
        bool registered, hasCopy, refused;
        Spelling waitingImage;
        bool imageGone;
    } cases[] = {
        {true, true, true, same, false},
        {true, true, true, elsewhere, false},
        {true, true, true, RootDriveSpelling, false},
        {true, true, true, ShortSpelling, false},
        {false, true, false, same, false},
        {true, false, false, same, false},
        {true, true, false, elsewhere, true},
    };
    for (const auto& [registered, hasCopy, refused, waitingImage, imageGone] : cases) {
        CAPTURE(registered);
        CAPTURE(hasCopy);
        CAPTURE(imageGone);
        const VistaImage image("Wipewell=ON\r\n", {.userIsAdmin = false});
        const bool fromOtherImage = waitingImage == elsewhere;
        CAPTURE(fromOtherImage);
        const std::string folder = NewFolder();
        const std::string log = PutFile(folder + "INTQXN.LOG", "The first part\r\n");
        const std::string scenario = folder + "_Scenario.ini";
        if (hasCopy) PutFile(scenario, "[Generic]\r\nLogFile=" + log + "\r\n");
        const std::string waitingLauncher = waitingImage(image.folder) + "QZSetup.exe";
        CAPTURE(waitingLauncher);
        RemoveEntry("C:\\elsewhere\\QZSetup.exe");
        if (fromOtherImage && !imageGone) PutFile(waitingLauncher, "");
        const std::string command = Quote(waitingLauncher) + " -file " + Quote(scenario) + " -continue";
        DeleteRunValue(kContinuationValue);
        if (registered) REQUIRE(WriteRunValue(kContinuationValue, command));
        REQUIRE(WriteContinuationMark(scenario));
        const Process launcher(image.launcher, "", image.folder);
        const DialogDriver box = WaitForMessageBox(refused ? "別のインストールが次回のログオン" : "Administrators権限");
        if (refused) box.Screenshot("launcher-continuation-pending-0411");
        box.PressAndClose(IDOK);
        CHECK(launcher.WaitForExit() == (refused ? kFailed : 0));
        refused && !fromOtherImage ? image.CheckKept() : image.CheckRemoved();
        CHECK(FileBytes(log) == "The first part\r\n");
        CHECK(ReadContinuationMark() == scenario);
        CHECK(RegistryKey::Open(HKEY_LOCAL_MACHINE, kRunKey, KEY_READ).Text(kContinuationValue) ==
              (registered ? command : ""));
        CHECK_FALSE(PathExists(kWizardRecord));
        DeleteRunValue(kContinuationValue);
        DeleteContinuationMark();
    }
}
