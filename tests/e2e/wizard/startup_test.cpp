#include <cstring>
#include <functional>
#include <tuple>

#include "base/file.h"
#include "base/install_guard.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/system.h"
#include "base/text.h"
#include "common/credentials/scrambler.h"
#include "e2e/wizard/image.h"
#include "support/fake_account.h"

using namespace kw;
using namespace kw::test;

namespace {

const std::string kScenario = "-file ..\\Scenario.ini";

/// The texts of the log's first line and its finish block.
struct LogTexts {
    const char* title;
    const char* cancelled;
    const char* stopped;
    const char* code;
};
constexpr LogTexts kEnglishLog{"Add Drivers and Utilities Wizard install log",
                               "The installation was cancelled by the user.",
                               "The installation was stopped by this error:", "Error code"};
constexpr LogTexts kJapaneseLog{"ﾄﾞﾗｲﾊﾞとﾕｰﾃｨﾘﾃｨの追加ｳｨｻﾞｰﾄﾞ導入ﾛｸﾞ", "ﾕｰｻﾞによってｲﾝｽﾄｰﾙが中断されました。",
                                "以下のｴﾗｰが発生したためｲﾝｽﾄｰﾙを中断しました。", "エラーコード"};

template <typename Record>
Record ReadRecord(const std::string& bytes, size_t offset) {
    Record record{};
    REQUIRE(offset + sizeof record <= bytes.size());
    std::memcpy(&record, bytes.data() + offset, sizeof record);
    return record;
}

/// The DLLs that a program or DLL imports at load time, as its import table names them.
Strings ImportedLibraries(const std::string& path) {
    const std::string bytes = FileBytes(path);
    const size_t signature = ReadRecord<IMAGE_DOS_HEADER>(bytes, 0).e_lfanew;
    const auto file = ReadRecord<IMAGE_FILE_HEADER>(bytes, signature + sizeof(DWORD));
    const size_t optional = signature + sizeof(DWORD) + sizeof file;
    const IMAGE_DATA_DIRECTORY imports =
        ReadRecord<WORD>(bytes, optional) == IMAGE_NT_OPTIONAL_HDR64_MAGIC
            ? ReadRecord<IMAGE_OPTIONAL_HEADER64>(bytes, optional).DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT]
            : ReadRecord<IMAGE_OPTIONAL_HEADER32>(bytes, optional).DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const auto offsetOf = [&](DWORD address) {
        for (size_t i = 0; i < file.NumberOfSections; ++i) {
            const auto section = ReadRecord<IMAGE_SECTION_HEADER>(
                bytes, optional + file.SizeOfOptionalHeader + i * sizeof(IMAGE_SECTION_HEADER));
            if (address >= section.VirtualAddress && address < section.VirtualAddress + section.SizeOfRawData)
                return size_t{address - section.VirtualAddress + section.PointerToRawData};
        }
        FAIL("no section holds the address ", address);
        return size_t{0};
    };

    Strings names;
    for (size_t entry = offsetOf(imports.VirtualAddress);; entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto descriptor = ReadRecord<IMAGE_IMPORT_DESCRIPTOR>(bytes, entry);
        if (descriptor.Name == 0) return names;
        names.emplace_back(bytes.c_str() + offsetOf(descriptor.Name));
    }
}

}  // namespace

TEST_CASE("a wrong command line is refused with its message") {
    const Image image;
    image.PutScenario(App("A"));
    CheckRefusal(image, "-file 表.ini", "I/Fファイルが見つかりません。'表.ini'");
    CheckRefusal(image, kScenario + " -display 9999", "language given at start-up is not supported. '9999'");
    for (const char* arguments : {"-quick", "-quick -kind a -skip", "-quick -kind a -file b"})
        CheckRefusal(image, arguments, "cannot be combined");
    CheckRefusal(image, "", "could not be loaded. '" + image.Kitwrt() + "KW.DSC'");
}

TEST_CASE("a scenario that cannot be used is refused with its message") {
    const Image image;
    PutFile(image.Root() + "other.csv", "c,u,a\nANOTHER-PC,,\n");
    for (const auto& [scenario, message] : std::initializer_list<std::pair<std::string, std::string>>{
             {App("A") + "[Install.B]\nComponentName=B\n", "setup file. 'Install.B' 'ComponentKind'"},
             {"UserTableCSV=missing.csv\n" + App("A"), "could not be opened"},
             {"UserTableCSV=..\\other.csv\n" + App("A"), "no valid row"},
             // A key that no input file can hold, and that the system cannot look up, is named by its beginning.
             {"[PassThrough]\n" + std::string(33'000, 'k') + "=1\n" + App("A"),
              "'PassThrough' '" + std::string(64, 'k') + "...'"}}) {
        image.PutScenario(scenario);
        CheckRefusal(image, kScenario, message);
    }
    PutFile(image.Root() + "Scenario.ini", "");
    CheckRefusal(image, kScenario, "読み込みに失敗しました。'" + image.Kitwrt() + "..\\Scenario.ini'");
}

TEST_CASE("a scenario, user table or description in another encoding is refused with a message that names it") {
    const Image image;
    const std::string mark = "\xEF\xBB\xBF";
    // ヂ in UTF-8, whose last byte would take the bracket or the dollar sign behind it as the second of a pair.
    const std::string utf8 = "\xE3\x83\x82";
    // As the scenario names them.
    const std::string table = image.Kitwrt() + "..\\users.csv";
    const std::string scenario = image.Kitwrt() + "..\\Scenario.ini";
    for (const auto& [scenarioText, tableText, file] :
         std::initializer_list<std::tuple<std::string, std::string, std::string>>{
             {App("A") + "[Install." + utf8 + "]\nComponentName=B\nComponentKind=Application\n", "", scenario},
             {"", "c,u,a,$" + utf8 + "$\n@default@,,,x\n", table},
             {"", mark + "# saved by an editor\r\nc,u,a\n@default@,,\n", table}}) {
        image.PutScenario((tableText.empty() ? "" : "UserTableCSV=..\\users.csv\n") + App("A") + scenarioText);
        PutFile(table, tableText);
        CheckRefusal(image, kScenario,
                     "Save it again in the system's code page (ANSI), without a byte-order mark. '" + file + "'");
    }
    image.PutScenario(App("A"));
    PutFile(scenario, mark + "; saved by an editor\r\n" + FileBytes(scenario));
    CheckRefusal(image, kScenario, "(ANSI), without a byte-order mark. '" + scenario + "'");
    const std::string description = image.Kitwrt() + "KW.DSC";
    PutFile(description, mark + "[SetupScript]\r\nSupportLanguage=ENGLISH\r\n");
    CheckRefusal(image, "", "(ANSI), without a byte-order mark. '" + description + "'");
}

TEST_CASE("files in UTF-8 or UTF-16 are refused, and text of the code page is taken (English Windows)") {
    const Image image;
    image.SkipLicense();
    const std::string table = image.Kitwrt() + "..\\users.csv";
    const std::wstring wideTable = L"c,u,a,$X$\r\n@default@,,,Caf\u00E9\r\n";
    const std::string utf16Table =
        "\xFF\xFE" + std::string(reinterpret_cast<const char*>(wideTable.data()), wideTable.size() * sizeof(wchar_t));
    // "Café" in UTF-8, and in code page 1252.
    const std::string utf8 = "Caf\xC3\xA9";
    const std::string ansi = "Caf\xE9";
    const auto put = [&](const std::string& value, const std::string& tableText) {
        image.PutScenario("UserTableCSV=..\\users.csv\n" + Driver("D") + "[PassThrough]\nName=" + value + "\n");
        PutFile(table, tableText);
    };
    for (const auto& [value, tableText, file] :
         std::initializer_list<std::tuple<std::string, std::string, std::string>>{
             {utf8, "c,u,a,$X$\n@default@,,,x\n", "Scenario.ini"},
             {"$X$", "c,u,a,$X$\n@default@,,," + utf8 + "\n", "users.csv"},
             {"$X$", utf16Table, "users.csv"}}) {
        put(value, tableText);
        // The image's folder has Japanese letters, which this code page spells otherwise.
        const Process wizard = image.StartWizard(kScenario);
        const DialogDriver box = WaitForMessageBox();
        CHECK_MESSAGE((Contains(box.Message(), "(ANSI), without a byte-order mark. '") &&
                       box.Message().ends_with("KITWRT\\..\\" + file + "'")),
                      box.Message());
        box.PressAndClose(IDOK);
        CHECK(wizard.WaitForExit() == 1003);
        CHECK(Calls().empty());
    }
    for (const auto& [value, tableText] : std::initializer_list<std::pair<std::string, std::string>>{
             {ansi, "c,u,a,$X$\n@default@,,,x\n"}, {"$X$", "c,u,a,$X$\n@default@,,," + ansi + "\n"}}) {
        put(value, tableText);
        CHECK(Finish(image.StartWizard()) == 0);
        CHECK(ReadProfileValue("C:\\input.ini", "PassThrough", "Name") == ansi);
    }
}

TEST_CASE("a missing file of the image, and Windows 7, are refused with their messages") {
    const Image image;
    image.PutScenario(App("A"));
    SetWindowsVersion("win7");
    CheckRefusal(image, kScenario, "Windows 95 to Windows Vista only");
    REQUIRE(RemoveEntry(image.Kitwrt() + "KWAddport.dll"));
    CheckRefusal(image, kScenario, "KWADDPORT.DLL'");
    REQUIRE(RemoveTree(image.Kitwrt() + "RES"));
    // This error would have no text, so the other is shown. Nor would the log's lines, so none is begun.
    const std::string log = TempFolder() + "no language.log";
    image.PutScenario("UserTableCSV=missing.csv\nLogFile=" + log + "\nLogSummary=ON\n" + App("A"));
    CheckRefusal(image, kScenario, "ファイルの読み込みに失敗しました。'" + image.Kitwrt() + "RES\\KWRESENG.IRC'");
    CHECK_FALSE(PathExists(log));
    CHECK_FALSE(PathExists(TempFolder() + "tvqz_summ.csv"));
}

TEST_CASE("the programs need no IP helper to load, which Windows 95 may lack") {
    const Image image;
    for (const std::string& program : {image.Kitwrt() + "KWQZ.exe", image.Kitwrt() + "KWAddport.dll",
                                       image.Kitwrt() + "Wipewell.exe", image.Root() + "QZSetup.exe"}) {
        CAPTURE(program);
        const Strings libraries = ImportedLibraries(program);
        CHECK(ListContainsNoCase(libraries, "KERNEL32.dll"));
        CHECK_FALSE(ListContainsNoCase(libraries, "iphlpapi.dll"));
    }
}

TEST_CASE("a screen below VGA is refused, with its record (632x480 screen)") {
    const Image image;
    image.PutScenario("LogSummary=ON\n" + App("A"));
    CheckRefusal(image, kScenario, "640 x 480");
    const std::string log = LogText();
    CHECK_MESSAGE(
        log.ends_with("|    This program needs a screen of at least 640 x 480 pixels.|    Error code=40#1003|"), log);
    const Strings summary = SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv"));
    REQUIRE(summary.size() == 2);
    CHECK(SplitExactly(summary[1], ',').at(3) == "NG");
}

TEST_CASE("a second instance leaves the first alone, also one started for a user (640x480 screen)") {
    const Image image;
    image.PutScenario("LogFile=no such folder\\a.log\n" + App("A"));
    const Process first = image.StartWizard();
    const DialogDriver page = WaitForDialog(IDC_AGREE);
    const std::string log = LogText();
    CHECK(image.StartWizard().WaitForExit() == 1003);
    CHECK(image.StartWizard(kScenario + " -duplication 能").WaitForExit() == 1003);
    // One that is refused tells why, and leaves the log, which is the default one here, to the run that owns it.
    CheckRefusal(image, "-quick", "cannot be combined");
    CHECK(LogText() == log);

    // One that another instance started for a user waits a moment for that one to close. It tries the log file
    // just before it asks for the guard.
    const std::string successorLog = TempFolder() + "successor.log";
    image.PutScenario("LogFile=" + successorLog + "\n" + App("A"));
    const Process successor = image.StartWizard(kScenario + " -duplication 能");
    REQUIRE(WaitUntil([&] { return PathExists(successorLog); }));
    page.Press(IDC_CANCEL);
    CHECK(first.WaitForExit() == 1223);
    AgreeToLicense();
    CHECK(Finish(successor) == 0);
    CHECK(Calls() == Strings{"A"});
    CHECK(Contains(FileBytes(successorLog), "User: 能"));
}

TEST_CASE("a user without administrator rights installs nothing") {
    const Image image;
    image.UseTwin();
    image.PutScenario(App("A"));
    REQUIRE(SetFakeAccounts({.userIsAdmin = false}));
    CheckRefusal(image, kScenario, "administrator rights");
}

TEST_CASE("a user without administrator rights holds back no other install while the box tells why") {
    const Image image;
    image.UseTwin();
    image.PutScenario("LogSummary=ON\n" + App("A"));
    RemoveEntry(TempFolder() + "tvqz_summ.csv");
    REQUIRE(SetFakeAccounts({.userIsAdmin = false}));
    const Process wizard = image.StartWizard();
    const DialogDriver box = WaitForMessageBox("administrator rights");
    CHECK_FALSE(IsInstallRunning());
    // The record is written before the box.
    CHECK_MESSAGE(LogText().ends_with("administrator rights.|    Error code=40#1003|"), LogText());
    const Strings summary = SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv"));
    REQUIRE(summary.size() == 2);
    CHECK(Contains(summary[1], ",NG,"));
    box.PressAndClose(IDOK);
    CHECK(wizard.WaitForExit() == 1003);
    CHECK(Calls().empty());
}

TEST_CASE("the run moves to the scenario's account, or asks when it cannot") {
    const Image image;
    image.UseTwin();
    image.SkipLicense();
    std::string user, password;
    REQUIRE((ScrambleText("管理者", user) == S_OK && ScrambleText("pass word", password) == S_OK));
    image.PutScenario("AnotherAuthority=ON\nUsername=" + user + "\nPassword=" + password + "\n" + App("A"));

    REQUIRE(SetFakeAccounts({.userIsAdmin = false}));
    CHECK(image.StartWizard().WaitForExit() == 0);
    CHECK(Finish(WaitForWizard()) == 0);
    const RecordedLogons logons = ReadRecordedLogons();
    CHECK(Strings{logons.account.user, logons.account.domain, logons.account.password} ==
          Strings{"管理者", ComputerName(), "pass word"});
    CHECK(logons.command.commandLine.ends_with("Scenario.ini\" -duplication \"" + LoggedOnUserName() + "\""));
    CHECK(Calls() == Strings{"A"});

    const auto answer = [&](const char* question, int button) {
        Process wizard = image.StartWizard();
        WaitForMessageBox(question).PressAndClose(button);
        return wizard;
    };
    REQUIRE(SetFakeAccounts({.logonSucceeds = false}));
    // The record names the question that the No answered, and the code of the end, as a continued run's does.
    const std::string answeredNo = "This question was answered No: The ";
    CHECK(answer("could not be started as", IDNO).WaitForExit() == 1003);
    std::string log = LogText();
    CHECK_MESSAGE(Contains(log, "stopped by this error:|    " + answeredNo + "installation could not be started as"),
                  log);
    CHECK_MESSAGE(log.ends_with("?|    Error code=40#1003|"), log);
    CHECK(Finish(answer("could not be started as", IDYES)) == 0);
    image.PutScenario("AnotherAuthority=ON\n" + App("A"));
    CHECK(answer("does not name a user", IDNO).WaitForExit() == 1223);
    log = LogText();
    CHECK_MESSAGE(Contains(log, answeredNo + "scenario file does not name a user"), log);
    CHECK_MESSAGE(log.ends_with("?|    Error code=40#1223||The installation was cancelled by the user.|"), log);
    CHECK(Calls() == Strings{"A", "A"});
    CHECK_FALSE(Contains(LogText(), "cannot be unscrambled"));

    // As scrambled with other keys: the text decodes, but to nothing that passes the check.
    user[10] = user[10] == 'A' ? 'B' : 'A';
    image.PutScenario("AnotherAuthority=ON\nUsername=" + user + "\nPassword=" + password + "\n" + App("A"));
    const Process wizard = image.StartWizard();
    WaitForMessageBox("does not name a user");
    CHECK(Contains(LogText(),
                   "The scenario's other account cannot be unscrambled, since it was scrambled with other "
                   "keys than this program's, or is damaged: Username|"));
    WaitForMessageBox("does not name a user").PressAndClose(IDNO);
    CHECK(wizard.WaitForExit() == 1223);
}

TEST_CASE("an account that cannot be unscrambled is tried by no logon, and is named where an account is used") {
    const Image image;
    image.UseTwin();
    image.SkipLicense();
    REQUIRE(SetFakeAccounts({.logonSucceeds = false}));
    std::string user, domain, password;
    REQUIRE((ScrambleText("管理者", user) == S_OK && ScrambleText("OFFICE", domain) == S_OK &&
             ScrambleText("pass word", password) == S_OK));
    // As scrambled with other keys: the text decodes, but to nothing that passes the check.
    const auto damaged = [](std::string text) {
        text[10] = text[10] == 'A' ? 'B' : 'A';
        return text;
    };
    const struct {
        std::string version;
        std::string domain;
        std::string password;
        std::string unreadable;
    } cases[] = {
        {"winxp", damaged(domain), password, "Domain"},
        {"winxp", domain, damaged(password), "Password"},
        // The launcher moves to the account here.
        {"vista", domain, damaged(password), ""},
        {"win98", damaged(domain), damaged(password), ""},
    };
    for (const auto& [version, scrambledDomain, scrambledPassword, unreadable] : cases) {
        CAPTURE(version);
        CAPTURE(unreadable);
        SetWindowsVersion(version);
        RemoveEntry(TempFolder() + "INTQXN.LOG");
        image.PutScenario("AnotherAuthority=ON\nUsername=" + user + "\nDomain=" + scrambledDomain +
                          "\nPassword=" + scrambledPassword + "\n" + App("A"));
        const DWORD logons = ReadRecordedLogons().count;
        if (version == "win98") {
            CHECK(Finish(image.StartWizard()) == 0);
        } else if (version == "vista") {
            const Process launcher(image.Root() + "QZSetup.exe", "", "C:\\");
            // In the user's language.
            WaitForMessageBox("ユーザーがシナリオファイルに指定されていません").PressAndClose(IDNO);
            CHECK(launcher.WaitForExit() == 0);
        } else {
            const Process wizard = image.StartWizard();
            WaitForMessageBox("does not name a user").PressAndClose(IDNO);
            CHECK(wizard.WaitForExit() == 1223);
        }
        CHECK(ReadRecordedLogons().count == logons);
        const std::string log = ReadFileBytes(TempFolder() + "INTQXN.LOG").value_or("");
        CHECK_MESSAGE(Contains(log, "cannot be unscrambled") == !unreadable.empty(), log);
        if (!unreadable.empty()) CHECK_MESSAGE(Contains(log, "or is damaged: " + unreadable + "\r\n"), log);
    }
    CHECK(Calls() == Strings{"A"});
}

TEST_CASE("two starts install once, by the launcher on Vista and through the alternate account on XP") {
    const Image image;
    image.UseTwin();
    std::string user;
    REQUIRE(ScrambleText("管理者", user) == S_OK);
    const auto installOnce = [&](const Process& first, const std::function<void()>& startAgain) {
        WaitForDialog(IDC_AGREE);
        startAgain();
        CHECK(CountWizards() == 1);
        AgreeToLicense();
        CHECK(Finish(first) == 0);
        CHECK(Calls() == Strings{"A"});
        RemoveEntry(kCallsFile);
    };

    // Here the launcher gives every wizard the switch, and does not wait for it.
    SetWindowsVersion("vista");
    image.PutScenario(App("A"));
    installOnce(image.Launch(), [&] {
        CHECK(Process(image.Root() + "QZSetup.exe", "", "C:\\").WaitForExit() == 0);
        REQUIRE(WaitUntil([] { return CountWizards() == 2; }));
        REQUIRE(WaitUntil([] { return CountWizards() == 1; }));
    });

    // Here the wizard starts itself again under the account, with the switch, as the launcher starts it.
    SetWindowsVersion("winxp");
    image.PutScenario("AnotherAuthority=ON\nUsername=" + user + "\n" + App("A"));
    CHECK(image.StartWizard().WaitForExit() == 0);
    installOnce(Process(WaitForDialog(IDC_AGREE).ProcessId()), [&] {
        CHECK(image.StartWizard().WaitForExit() == 1003);
        CHECK(ReadRecordedLogons().count == 1);
    });
}

TEST_CASE("every run that is refused or declined at its start writes its record after an earlier run's on a share") {
    const std::string shared = "LogFile=C:\\share\\%MACHINE%.log\nLogSummary=ON\n";
    const std::string log = "C:\\share\\" + ComputerName() + ".log";
    const std::string summaryFile = "C:\\share\\tvqz_summ.csv";
    // Where the log goes when no scenario can be read; the summary then has no place of its own to be.
    const std::string defaultLog = TempFolder() + "INTQXN.LOG";
    const struct {
        const char* name;
        std::string scenario;
        std::string arguments;
        bool userIsAdmin;
        /// In the box; none for the licence page, which is declined.
        std::string message;
        DWORD exitCode;
        const std::string& logFile;
        /// Taken from the image before the run.
        const char* missingFile = nullptr;
        const char* windows = "winxp";
        const LogTexts& texts = kEnglishLog;
        /// Refused only once the run had begun its log, by the checks of the scenario's own run.
        bool begins = false;
    } cases[] = {
        {"declined", App("A"), kScenario, true, "", 1223, log, nullptr, "winxp", kEnglishLog, true},
        {"no administrator", App("A"), kScenario, false,
         "The user who is logged on does not have administrator rights.", 1003, log},
        {"key without a value", App("A") + "[Install.B]\nComponentName=B\nComponentKind\n", kScenario, true,
         "A required key is missing from the setup file. 'Install.B' 'ComponentKind'", 1003, log, nullptr, "winxp",
         kEnglishLog, true},
        {"value too long", App("A") + "[Port.P]\nPrintProtocol=IPP\nTimeout=" + std::string(1023, '9') + "\n",
         kScenario, true, "Scenario.ini' 'Port.P' 'Timeout'", 1003, log, nullptr, "winxp", kEnglishLog, true},
        {"no row for this PC", "UserTableCSV=..\\other.csv\n" + App("A"), kScenario, true,
         "The user table (CSV file) has no valid row for this computer or user.", 1003, log},
        {"language not supported", App("A"), kScenario + " -display 9999", true,
         "The display language given at start-up is not supported. '9999'", 1003, log},
        {"switches that do not fit", App("A"), "-quick", true, "cannot be combined", 1003, defaultLog},
        // The scenario that they name can still be read, and says where the record goes.
        {"quick install with a scenario", App("A"), "-quick " + kScenario, true, "cannot be combined", 1003, log},
        {"scenario with a quick install", App("A"), kScenario + " -quick -kind X", true, "cannot be combined", 1003,
         log},
        {"quick install without its page", App("A"), "-skip -quick -kind X " + kScenario, true, "cannot be combined",
         1003, log},
        // Without a scenario to name the language, the run takes the user's.
        {"missing scenario", App("A"), "-file missing.ini", true, "'missing.ini'", 1003, defaultLog, nullptr, "winxp",
         kJapaneseLog},
        {"missing description", App("A"), "", true, "KW.DSC'", 1003, defaultLog},
        {"missing port library", App("A"), kScenario, true, "KWADDPORT.DLL'", 1003, log, "KWAddport.dll"},
        {"unsupported system", App("A"), kScenario, true, "Windows 95 to Windows Vista only", 1003, log, nullptr,
         "win7"},
    };

    // An earlier run on this PC, which went well.
    PutFile(log, "");
    Image image;
    image.SkipLicense();
    image.PutScenario(shared + App("A"));
    REQUIRE(Finish(image.StartWizard()) == 0);
    const std::string earlierSummary = FileBytes(summaryFile);
    REQUIRE(Contains(earlierSummary, ",OK,"));
    RemoveEntry(kCallsFile);

    for (const auto& [name, scenario, arguments, userIsAdmin, message, exitCode, logFile, missingFile, windows, texts,
                      begins] : cases) {
        CAPTURE(std::string(name));
        image = Image();
        image.UseTwin();
        REQUIRE(SetFakeAccounts({.userIsAdmin = userIsAdmin}));
        if (!message.empty()) image.SkipLicense();
        PutFile(image.Root() + "other.csv", "c,u,a\nANOTHER-PC,,\n");
        SetFileAttributesA(summaryFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        PutFile(summaryFile, earlierSummary);
        PutFile(log, "An earlier run\r\n");
        PutFile(defaultLog, "An earlier run\r\n");
        image.PutScenario(shared + scenario);
        if (missingFile) REQUIRE(RemoveEntry(image.Kitwrt() + missingFile));
        SetWindowsVersion(windows);

        const Process wizard = image.StartWizard(arguments);
        std::string told = message;
        if (message.empty()) {
            WaitForDialog(IDC_AGREE).Press(IDC_CANCEL);
        } else {
            const DialogDriver box = WaitForMessageBox();
            CHECK_MESSAGE(Contains(box.Message(), message), box.Message());
            told = box.Message();
            box.Screenshot(std::string("refusal ") + name);
            box.PressAndClose(IDOK);
        }
        CHECK(wizard.WaitForExit() == exitCode);
        SetWindowsVersion("winxp");
        REQUIRE(SetFakeAccounts({}));

        const std::string text = ReplaceAll(FileBytes(logFile), "\r\n", "|");
        // A start that installs nothing adds to the log and never shortens it, which may be another PC's that is
        // still being written; a run that began its install begins its own log.
        const std::string before = begins ? "" : "An earlier run|**********|";
        CHECK_MESSAGE(text.starts_with(before + texts.title + "|"), text);
        const std::string expected =
            message.empty() ? std::string(texts.cancelled) + "|"
                            : std::string(texts.stopped) + "|    " + told + "|    " + texts.code + "=40#1003|";
        CHECK_MESSAGE(text.ends_with(expected), text);
        const Strings summary = SplitLines(FileBytes(summaryFile));
        if (&logFile == &log) {
            CHECK(summary.size() == SplitLines(earlierSummary).size() + 1);
            CHECK(summary.back().ends_with(",NG," + log));
        } else {
            CHECK(FileBytes(log) == "An earlier run\r\n");
            CHECK(FileBytes(summaryFile) == earlierSummary);
        }
        CHECK(Calls().empty());
    }
}
