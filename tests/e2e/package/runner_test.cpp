#include <regex>

#include "base/csv.h"
#include "base/install_guard.h"
#include "base/profile.h"
#include "base/registry.h"
#include "base/system.h"
#include "base/thread.h"
#include "common/run_keys.h"
#include "e2e/package/gate.h"
#include "e2e/package/held_launcher.h"
#include "e2e/package/programs.h"
#include "e2e/package/slow_wizard.h"
#include "e2e/wizard/image.h"
#include "package/package_info.h"

namespace kw::test {
namespace {

constexpr char kAskUpdate[] = "ﾊﾞｰｼﾞｮﾝｱｯﾌﾟを行いますか？";
constexpr char kStarted[] = "ｲﾝｽﾄｰﾙﾊﾟｯｹｰｼﾞ起動成功";
constexpr char kExtractionFailed[] = "ｲﾝｽﾄｰﾙﾊﾟｯｹｰｼﾞ解凍ｴﾗｰ";
constexpr char kCopyFailed[] = "ｲﾝｽﾄｰﾙﾊﾟｯｹｰｼﾞﾀﾞｳﾝﾛｰﾄﾞｴﾗｰ";
constexpr char kInstallRunning[] = "他のｲﾝｽﾄｰﾙが実行中";
constexpr char kStartFailed[] = "ｲﾝｽﾄｰﾙﾊﾟｯｹｰｼﾞ起動失敗";
constexpr int kExtractStatus = 1000;

/// Marks `folder` in the temporary folder as a wizard marks the image that it runs from.
KernelHandle MarkInUse(const std::string& folder) {
    return KernelHandle(CreateMutexA(nullptr, FALSE, ImageMarkName(TempFolder() + folder).c_str()));
}

void SetMachineValue(const std::string& key, const std::string& name, const std::string& text) {
    REQUIRE(RegistryKey::Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\" + key, KEY_WRITE).SetText(name, text));
}

void SetDocumentValue(const std::string& name, const std::string& text) {
    SetMachineValue("TARVO\\Corbelin\\Desk\\Version", name, text);
}

/// A machine with version 5.1, and a package made by zip whose launcher is the sample product's setup program.
struct Client {
    Client() {
        SetDocumentValue("Version", "5.1");
        SetDocumentValue("SYSTEMVERSION", "5.1");
        SetDocumentValue("Model", "Type-X");
        SetDocumentValue("Name", "TARVO Veltis Lumenfold");
        REQUIRE(SavePackageInfo({.release = {"5.2", "7.5", "Veltis Lumenfold", "Client", "Veltis", "5.0"}}, info));
        CopyTree(BuildPath("samples\\Lumenfold"), share + "content");
        REQUIRE(RunOnHost(share + "content", "mv setup.exe QZSetup.exe && zip -qr ../InstPack.dat .") == 0);
    }

    Process Start(const std::string& runner = RunnerPath()) const { return Process(runner, Quote(info)); }
    std::string Failure(const std::string& text) const { return "NG," + text + "," + info; }

    /// Agrees to the update and sees it fail with this text.
    void CheckFails(const std::string& text, const std::string& runner = RunnerPath()) const {
        const Process process = Start(runner);
        Answer(kAskUpdate, IDYES);
        Answer(text);
        CHECK(ResultOf(process) == Failure(text));
        CHECK(NamesIn(TempFolder()) == Strings{});
    }

    /// A copy of the runner that carries other bytes for its library.
    std::string RunnerWith(const std::string& library, uint32_t length) const {
        return PutFile(share + "QZInst.exe", FileBytes(RunnerPath()) + library +
                                                 std::string(reinterpret_cast<char*>(&length), sizeof length));
    }

    const std::string share = NewFolder();
    const std::string info = share + "InstPack.ini";
    const std::string archive = share + "InstPack.dat";
};

/// Which of the package's programs the test holds back.
enum class HeldBack { Nothing, Launcher, Wizard };

/// A package of the shipped launcher and wizard, whose scenario waits at the licence, beside a copy of `info`. A
/// launcher held back starts the wizard only once the test lets it; in place of a wizard held back, a stand-in tells
/// the runner only then that it was turned away.
std::string PutWizardPackage(const std::string& info, HeldBack held) {
    const Image image;
    image.PutScenario("Wipewell=ON\n" + App("Viewer"));
    if (held == HeldBack::Launcher)
        PutFile(image.Root() + "QZSetup.exe", FileBytes(ProgramFolder() + "held_launcher.exe"));
    if (held == HeldBack::Wizard) PutFile(image.Kitwrt() + "KWQZ.exe", FileBytes(ProgramFolder() + "slow_wizard.exe"));
    const std::string share = NewFolder();
    CopyTree(image.Root(), share + "content");
    REQUIRE(RunOnHost(share + "content", "zip -qr ../InstPack.dat .") == 0);
    return PutFile(share + "InstPack.ini", FileBytes(info));
}

}  // namespace

TEST_CASE_FIXTURE(Client, "the runner unpacks into a free folder and starts the launcher") {
    PutFile(TempFolder() + "QZInst\\earlier", "");
    const KernelHandle inUse = MarkInUse("QZInst");
    PutFile(TempFolder() + "QZInst0", "");
    PutFile(TempFolder() + "InstPack.dat", "left over");
    const Process runner(RunnerPath(), "InstPack.ini", share);
    const DialogDriver question = WaitForMessageBox("V5.1");
    CHECK(question.Text() == "Veltis Lumenfold");
    question.Screenshot("runner-question");
    question.PressAndClose(IDYES);
    CHECK(ResultOf(runner) == std::string("OK,") + kStarted + ",InstPack.ini");
    // Another run's copy of its archive, which is not this run's to remove.
    CHECK(NamesIn(TempFolder()) == Strings{"InstPack.dat", "QZInst", "QZInst0", "QZInst1"});
    CHECK(FileBytes(TempFolder() + "InstPack.dat") == "left over");
    CHECK(RunOnHost(share, "diff -r -x unzip32.dll content '" + HostPath(TempFolder() + "QZInst1") + "'") == 0);
    CHECK(IsFile(archive));
    CHECK(WaitUntil(IsSampleProductInstalled));
}

TEST_CASE_FIXTURE(Client, "a run that needs no user logs why it ended") {
    CHECK(ResultOf(Process(RunnerPath(), "-n")) == "NG,syntax error,,N-mode");
    CHECK(ResultOf(Process(RunnerPath(), "missing.ini")) == "NG,情報ﾌｧｲﾙの取得失敗,missing.ini");
    SetDocumentValue("SYSTEMVERSION", "5.2.1");
    CHECK(ResultOf(Start()) == "OK,ﾊﾞｰｼﾞｮﾝｱｯﾌﾟの必要なし," + info);
    REQUIRE(WriteProfileValue(info, "Common", "Version", "1.00"));
    CHECK(ResultOf(Start()) == Failure("情報ﾌｧｲﾙのﾊﾞｰｼﾞｮﾝ不正"));
    REQUIRE(WriteProfileValue(info, "Version", "UpdatePatch", "yes"));
    CHECK(ResultOf(Start()) == Failure("情報ﾌｧｲﾙの内容不正"));

    for (int run = 0; run < 2; ++run) Process(RunnerPath()).WaitForExit();
    const std::string line =
        R"(\d+/\d+/\d+ \d+:\d\d,)" + ComputerName() + "," + LoggedOnUserName() + ",NG,syntax error,\r\n";
    CHECK(std::regex_match(FileBytes(RunnerLog()), std::regex(line + line)));
}

TEST_CASE("runs that overlap take turns at the log, and a field that holds a comma is quoted") {
    constexpr int kRuns = 8;
    const std::string infoFile = "C:\\pkg, 2008\\InstPack.ini";
    std::vector<Process> runs;
    {
        // Another run writes its line meanwhile.
        KernelHandle writer = OpenForWriting(RunnerLog(), OPEN_ALWAYS);
        REQUIRE(writer);
        const Thread release([&writer] {
            Sleep(600);
            writer.Reset();
        });
        for (int run = 0; run < kRuns; ++run) runs.emplace_back(RunnerPath(), Quote(infoFile));
        REQUIRE(release.Wait());
    }
    for (const Process& run : runs) CHECK(run.WaitForExit() == 0);
    const Strings lines = SplitLines(FileBytes(RunnerLog()));
    CHECK(lines.size() == kRuns);
    for (const std::string& line : lines) {
        CHECK(line.ends_with(",NG,情報ﾌｧｲﾙの取得失敗,\"" + infoFile + "\""));
        const auto fields = SplitCsvLine(line);
        REQUIRE(fields.has_value());
        CHECK(fields->size() == 6);
    }
}

TEST_CASE("the runner does nothing before Windows 2000, and after Vista logs why") {
    const std::pair<std::string, const char*> cases[] = {
        {"win95", nullptr},
        {"win98", nullptr},
        {"nt40", nullptr},
        {"win2k", "NG,syntax error,"},
        {"win2003", "NG,syntax error,"},
        {"vista", "NG,syntax error,"},
        {"win7", "NG,未対応のOS,"},
    };
    for (const auto& [version, line] : cases) {
        CAPTURE(version);
        SetWindowsVersion(version);
        if (line) {
            CHECK(ResultOf(Process(RunnerPath())) == line);
        } else {
            CHECK(Process(RunnerPath()).WaitForExit() == 0);
            CHECK_FALSE(PathExists(RunnerLog()));
        }
    }
}

TEST_CASE_FIXTURE(Client, "after Vista, where the wizard does not run, the runner unpacks nothing") {
    SetWindowsVersion("win7");
    CHECK(ResultOf(Start()) == Failure("未対応のOS"));
    CHECK(NamesIn(TempFolder()) == Strings{});
}

TEST_CASE_FIXTURE(Client, "the runner waits for another install, and takes No for an answer") {
    SetMachineValue("TARVO\\IS\\Common\\TMP", "Installnow", "1");
    const Process runner = Start();
    CHECK_FALSE(WaitUntil([&] { return FindDialog(IDYES) || !runner.IsRunning(); }, 2500));
    SetMachineValue("TARVO\\IS\\Common\\TMP", "Installnow", "");
    Answer(kAskUpdate, IDNO);
    CHECK(ResultOf(runner) == Failure("ﾕｰｻﾞｰｷｬﾝｾﾙ(ｲﾝｽﾄｰﾙ確認）"));
    CHECK(NamesIn(TempFolder()) == Strings{});
}

TEST_CASE_FIXTURE(Client, "the old product blocks the update") {
    SetMachineValue("Microsoft\\Windows\\CurrentVersion\\Uninstall\\{6F1B7C52-3A9E-4D08-B5C4-91E27A0D83F6}", "", "");
    const Process runner = Start();
    Answer(kAskUpdate, IDYES);
    Answer("旧ﾊﾞｰｼﾞｮﾝの TARVO Sheaf Craft が");
    CHECK(ResultOf(runner) == Failure("旧Sheaf Craft導入済み"));
}

TEST_CASE_FIXTURE(Client, "a bad package fails with its own code and leaves nothing") {
    const std::string good = FileBytes(archive);
    PutFile(archive, good.substr(0, good.size() / 2));
    CheckFails(kExtractionFailed);

    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 1;
    PutFile(archive, flipped);
    CheckFails(kExtractionFailed);

    REQUIRE(RunOnHost(share + "content", "rm ../InstPack.dat && zip -q ../InstPack.dat QZSetup.exe ../InstPack.ini") ==
            0);
    CheckFails(kExtractionFailed);

    REQUIRE(RunOnHost(share + "content", "rm ../InstPack.dat && zip -q ../InstPack.dat SETUP.INI") == 0);
    CheckFails(kStartFailed);

    REQUIRE(RemoveEntry(archive));
    CheckFails(kCopyFailed);

    // A folder of the archive's name would be copied whole, and stay.
    PutFile(archive + "\\QZSetup.exe", "x");
    CheckFails(kCopyFailed);
}

TEST_CASE_FIXTURE(Client, "a package in the temporary folder is not taken for its own copy") {
    PutFile(TempFolder() + "InstPack.dat", FileBytes(archive));
    const std::string localInfo = PutFile(TempFolder() + "InstPack.ini", FileBytes(info));
    const Process runner(RunnerPath(), Quote(localInfo));
    Answer(kAskUpdate, IDYES);
    CHECK(ResultOf(runner) == std::string("OK,") + kStarted + "," + localInfo);
    CHECK(NamesIn(TempFolder()) == Strings{"InstPack.dat", "InstPack.ini", "QZInst"});
    CHECK(FileBytes(TempFolder() + "InstPack.dat") == FileBytes(archive));
}

TEST_CASE_FIXTURE(Client, "runs that overlap each unpack their own package") {
    const std::string other = NewFolder();
    CopyTree(share + "content", other + "content");
    PutFile(other + "content\\second.txt", "");
    REQUIRE(RunOnHost(other + "content", "zip -qr ../InstPack.dat .") == 0);
    const std::string otherInfo = PutFile(other + "InstPack.ini", FileBytes(info));

    // The first run holds its extraction back until the second has copied, unpacked and started its own.
    const std::string gate = FileBytes(ProgramFolder() + "gate.dll");
    const Process first = Start(RunnerWith(gate, gate.size()));
    Answer(kAskUpdate, IDYES);
    const DialogDriver progress = WaitForDialog(kExtractStatus);
    REQUIRE(WaitUntil([&] { return progress.Item(kExtractStatus).Text() == kGateText; }));
    const Process second(RunnerPath(), Quote(otherInfo));
    Answer(kAskUpdate, IDYES);
    CHECK(ResultOf(second) == std::string("OK,") + kStarted + "," + otherInfo);
    PutFile(kGateFile, "");
    CHECK(ResultOf(first) == std::string("OK,") + kStarted + "," + info);

    CHECK(NamesIn(TempFolder()) == Strings{"QZInst", "QZInst0"});
    CHECK_FALSE(PathExists(TempFolder() + "QZInst\\second.txt"));
    CHECK(PathExists(TempFolder() + "QZInst0\\second.txt"));
    CHECK(IsFile(TempFolder() + "QZInst\\QZSetup.exe"));
}

TEST_CASE_FIXTURE(Client, "a runner started while an install runs leaves nothing") {
    // As a wizard holds it, in this session or another.
    const auto holdGuard = [] { return KernelHandle(CreateMutexA(nullptr, FALSE, "Global\\TARVO_KITWRIGHT")); };
    {
        const KernelHandle guard = holdGuard();
        CHECK(ResultOf(Start()) == Failure(kInstallRunning));
        CHECK(NamesIn(TempFolder()) == Strings{});
    }
    {
        const Process runner = Start();
        const DialogDriver question = WaitForMessageBox(kAskUpdate);
        const KernelHandle guard = holdGuard();
        question.PressAndClose(IDYES);
        Answer(kInstallRunning);
        CHECK(ResultOf(runner) == Failure(kInstallRunning));
        CHECK(NamesIn(TempFolder()) == Strings{});
    }
    // An install that starts while the package is unpacked.
    const std::string gate = FileBytes(ProgramFolder() + "gate.dll");
    const Process runner = Start(RunnerWith(gate, gate.size()));
    Answer(kAskUpdate, IDYES);
    const DialogDriver progress = WaitForDialog(kExtractStatus);
    REQUIRE(WaitUntil([&] { return progress.Item(kExtractStatus).Text() == kGateText; }));
    const KernelHandle guard = holdGuard();
    PutFile(kGateFile, "");
    WaitForMessageBox(kInstallRunning).Screenshot("runner-install-running");
    Answer(kInstallRunning);
    CHECK(ResultOf(runner) == Failure(kInstallRunning));
    CHECK(NamesIn(TempFolder()) == Strings{});
    CHECK_FALSE(IsSampleProductInstalled());
}

TEST_CASE_FIXTURE(Client, "a temporary folder that is full or unusable fails the copy") {
    MakeFullFile(TempFolder() + "QZInst.dat");
    // A copy that another program holds stays, and the run's own copy is written onto it.
    const KernelHandle holder(CreateFileA((TempFolder() + "QZInst.dat").c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    REQUIRE(holder);
    const Process full = Start();
    Answer(kAskUpdate, IDYES);
    Answer(kCopyFailed);
    CHECK(ResultOf(full) == Failure(kCopyFailed));
    CHECK_FALSE(PathExists(TempFolder() + "QZInst"));

    SetTempFolder(PutFile("C:\\not a folder", "a file"));
    const Process runner = Start();
    Answer(kAskUpdate, IDYES);
    Answer(kCopyFailed);
    CHECK(runner.WaitForExit() == 0);
    CHECK(FileBytes("C:\\not a folder") == "a file");
}

TEST_CASE_FIXTURE(Client, "a runner with a broken library fails cleanly") {
    CheckFails(kExtractionFailed, RunnerWith("", 0x7FFFFFFF));
    const std::pair<std::string, const char*> libraries[] = {
        {"not a library", "展開中にエラー"}, {FileBytes(BuildPath("stage\\builder\\ZIP32.DLL")), "\"UNZIP32.DLL\""}};
    for (const auto& [library, message] : libraries) {
        const Process runner = Start(RunnerWith(library, library.size()));
        Answer(kAskUpdate, IDYES);
        Answer(message);
        Answer(kExtractionFailed);
        CHECK(ResultOf(runner) == Failure(kExtractionFailed));
    }
}

TEST_CASE_FIXTURE(Client, "Cancel during the extraction starts nothing") {
    const std::string gate = FileBytes(ProgramFolder() + "gate.dll");
    const Process runner = Start(RunnerWith(gate, gate.size()));
    Answer(kAskUpdate, IDYES);
    const DialogDriver progress = WaitForDialog(kExtractStatus);
    REQUIRE(WaitUntil([&] { return progress.Item(kExtractStatus).Text() == kGateText; }));
    progress.Screenshot("runner-progress");
    progress.PressKey(VK_ESCAPE);
    REQUIRE(WaitUntil([&] { return !progress.Item(IDCANCEL).IsEnabled(); }));
    CHECK(IsWindowVisible(progress.Handle()));
    PutFile(kGateFile, "");
    Answer(kExtractionFailed);
    CHECK(ResultOf(runner) == Failure(kExtractionFailed));
    CHECK(NamesIn(TempFolder()) == Strings{});
}

TEST_CASE_FIXTURE(Client, "the runner asks until the product's programs are closed") {
    const Process viewer(PutFile(share + "vlview.EXE", FileBytes(BuildPath("samples\\Setup.exe"))), "/waitevent never");
    REQUIRE(WaitUntil([] { return static_cast<bool>(KernelHandle(OpenEventA(SYNCHRONIZE, FALSE, "never"))); }));

    const Process givenUp = Start();
    Answer(kAskUpdate, IDYES);
    WaitForMessageBox("Veltis Viewer").Screenshot("runner-running");
    Answer("Veltis Viewer", IDYES);
    Answer("Veltis Viewer", IDNO);
    Answer("次回ﾛｸﾞｵﾝ時");
    CHECK(ResultOf(givenUp) == Failure("ﾕｰｻﾞｰｷｬﾝｾﾙ（ｱﾌﾟﾘ起動中）"));
    CHECK(NamesIn(TempFolder()) == Strings{});

    const Process continued = Start();
    Answer(kAskUpdate, IDYES);
    const DialogDriver question = WaitForMessageBox("Veltis Viewer");
    viewer.Kill();
    question.PressAndClose(IDYES);
    CHECK(ResultOf(continued) == std::string("OK,") + kStarted + "," + info);
}

TEST_CASE_FIXTURE(Client, "of two packages at one logon, only the one whose wizard holds the guard has started") {
    const std::string held = PutWizardPackage(info, HeldBack::Launcher);
    const std::string other = PutWizardPackage(info, HeldBack::Nothing);
    // Vista's launcher starts the wizard through the shell.
    for (const char* version : {"winxp", "vista"}) {
        CAPTURE(version);
        SetWindowsVersion(version);
        RemoveEntry(kLauncherHeld);
        RemoveEntry(kLauncherGate);
        // The first passes its last look, and its wizard tries for the guard only after the second's has taken it.
        const Process first(RunnerPath(), Quote(held));
        Answer(kAskUpdate, IDYES);
        REQUIRE(WaitUntil([] { return PathExists(kLauncherHeld); }));
        const Process second(RunnerPath(), Quote(other));
        Answer(kAskUpdate, IDYES);
        const Process wizard = WaitForWizard();
        CHECK(ResultOf(second) == std::string("OK,") + kStarted + "," + other);

        PutFile(kLauncherGate, "");
        WaitForMessageBox(kInstallRunning).Screenshot("runner-wizard-turned-away");
        Answer("次回ﾛｸﾞｵﾝ時");
        CHECK(ResultOf(first) == "NG," + std::string(kInstallRunning) + "," + held);
        // The wizard that was turned away removes its image, and the other goes on from its own.
        CHECK(WaitUntil([] { return !PathExists(TempFolder() + "QZInst"); }));
        CHECK(IsFile(TempFolder() + "QZInst0\\Scenario.ini"));
        CHECK(wizard.IsRunning());
        wizard.Kill();
        wizard.WaitForExit();
    }
}

TEST_CASE_FIXTURE(Client, "a package refused beside a run that waits for the next logon has not started") {
    const std::string package = PutWizardPackage(info, HeldBack::Nothing);
    // The run that waits goes on from another image.
    const std::string waiting = PutFile("C:\\waiting\\QZSetup.exe", "");
    REQUIRE(WriteContinuationMark(PutFile("C:\\waiting\\Scenario.ini", "")));
    for (const char* key : {"Run", "RunOnce"})
        SetMachineValue(std::string("Microsoft\\Windows\\CurrentVersion\\") + key, "QZSetup.exe",
                        Quote(waiting) + " -continue");
    // Before Vista the wizard holds the guard and then refuses; Vista's launcher refuses before any wizard.
    const std::pair<std::string, std::string> cases[] = {{"winxp", kInstallRunning}, {"vista", kStartFailed}};
    for (const auto& [version, result] : cases) {
        CAPTURE(version);
        SetWindowsVersion(version);
        const Process runner(RunnerPath(), Quote(package));
        Answer(kAskUpdate, IDYES);
        // The wizard's text, in whichever language it speaks.
        Answer("HKLM\\SOFTWARE\\TARVO\\VRX\\KW");
        Answer(result);
        CHECK(ResultOf(runner) == "NG," + result + "," + package);
        CHECK(WaitUntil([] { return !PathExists(TempFolder() + "QZInst"); }));
    }
}

TEST_CASE_FIXTURE(Client, "a package whose wizard refuses to start has failed to start (632x480 screen)") {
    // The wizard tells why, and it is no other install that a later logon could wait out.
    const std::string package = PutWizardPackage(info, HeldBack::Nothing);
    for (const std::string version : {"winxp", "vista"}) {
        CAPTURE(version);
        SetWindowsVersion(version);
        const Process runner(RunnerPath(), Quote(package));
        Answer(kAskUpdate, IDYES);
        Answer("640 x 480");
        Answer(kStartFailed);
        CHECK(ResultOf(runner) == "NG," + std::string(kStartFailed) + "," + package);
    }
}

TEST_CASE_FIXTURE(Client, "the launcher waits for a wizard that is slow to try for the guard") {
    const std::string package = PutWizardPackage(info, HeldBack::Wizard);
    // Vista's launcher starts the wizard through the shell.
    for (const std::string version : {"winxp", "vista"}) {
        CAPTURE(version);
        SetWindowsVersion(version);
        RemoveEntry(kWizardGate);
        const Process runner(RunnerPath(), Quote(package));
        Answer(kAskUpdate, IDYES);
        // Longer than the runner gives a wizard after its launcher has ended.
        CHECK_FALSE(WaitUntil([&] { return !runner.IsRunning(); }, 12000));
        PutFile(kWizardGate, "");
        Answer(kInstallRunning);
        CHECK(ResultOf(runner) == "NG," + std::string(kInstallRunning) + "," + package);
    }
}

TEST_CASE_FIXTURE(Client, "a package whose wizard ends without a word has failed to start") {
    const std::string package = PutWizardPackage(info, HeldBack::Wizard);
    PutFile(kWizardCrashes, "");
    for (const std::string version : {"winxp", "vista"}) {
        CAPTURE(version);
        SetWindowsVersion(version);
        const Process runner(RunnerPath(), Quote(package));
        Answer(kAskUpdate, IDYES);
        Answer(kStartFailed);
        CHECK(ResultOf(runner) == "NG," + std::string(kStartFailed) + "," + package);
    }
    RemoveEntry(kWizardCrashes);
}

TEST_CASE_FIXTURE(Client, "the folder that a waiting run goes on from stays, however its registration spells it") {
    using Spelling = std::string (*)(const std::string&);
    for (const Spelling spelling : {ShortSpelling, RootDriveSpelling}) {
        SetDocumentValue("SYSTEMVERSION", "5.1");
        PutFile(TempFolder() + "QZInst\\Scenario.ini", "");
        SetMachineValue("Microsoft\\Windows\\CurrentVersion\\RunOnce", "QZSetup.exe",
                        Quote(spelling(TempFolder() + "QZInst") + "QZSetup.exe") + " -continue");
        CAPTURE(spelling(TempFolder() + "QZInst"));
        const Process run = Start();
        Answer(kAskUpdate, IDYES);
        CHECK(ResultOf(run) == std::string("OK,") + kStarted + "," + info);
        CHECK(IsFile(TempFolder() + "QZInst\\Scenario.ini"));
        CHECK(IsFile(TempFolder() + "QZInst0\\QZSetup.exe"));
        REQUIRE(RemoveTree(TempFolder() + "QZInst0"));
    }
}

TEST_CASE_FIXTURE(Client, "what ended runs left is removed before a run takes its folder, unless it is in use") {
    for (int n = -1; n <= 98; ++n)
        PutFile(TempFolder() + "QZInst" + (n < 0 ? "" : std::to_string(n)) + "\\Scenario.ini", "");
    PutFile(TempFolder() + "QZInst.dat", "a copy of an archive");
    PutFile(TempFolder() + "QZInst98.dat", "a copy of an archive");
    // Not a work folder, though named like one.
    REQUIRE(RemoveTree(TempFolder() + "QZInst0"));
    PutFile(TempFolder() + "QZInst0", "");
    // A wizard runs from the second, a runner unpacks into the third, a run waits for the reboot to go on from the
    // fourth, and a program holds a file in the fifth.
    const KernelHandle wizard = MarkInUse("QZInst1");
    const KernelHandle runner(CreateMutexA(nullptr, FALSE, WorkFolderMarkName(TempFolder() + "QZInst2").c_str()));
    SetMachineValue("Microsoft\\Windows\\CurrentVersion\\RunOnce", "QZSetup.exe",
                    Quote(TempFolder() + "QZInst3\\QZSetup.exe") + " -continue");
    const KernelHandle held(CreateFileA((TempFolder() + "QZInst4\\Scenario.ini").c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    REQUIRE(held);

    const Process run = Start();
    Answer(kAskUpdate, IDYES);
    CHECK(ResultOf(run) == std::string("OK,") + kStarted + "," + info);
    CHECK(NamesIn(TempFolder()) == Strings{"QZInst", "QZInst0", "QZInst1", "QZInst2", "QZInst3", "QZInst4"});
    CHECK(IsFile(TempFolder() + "QZInst\\QZSetup.exe"));
    CHECK_FALSE(IsFile(TempFolder() + "QZInst\\Scenario.ini"));
    for (int n = 1; n <= 4; ++n) CHECK(IsFile(TempFolder() + "QZInst" + std::to_string(n) + "\\Scenario.ini"));
}

TEST_CASE("the log lets a viewer read it while a run writes, and a line that it cannot take lies beside it") {
    {
        // As a viewer that follows the log holds it.
        const KernelHandle viewer(CreateFileA(RunnerLog().c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_ALWAYS, 0, nullptr));
        REQUIRE(viewer);
        CHECK(Process(RunnerPath(), "-n").WaitForExit() == 0);
        CHECK(std::regex_match(FileBytes(RunnerLog()), std::regex(".*,NG,syntax error,,N-mode\r\n")));
    }
    REQUIRE(RemoveEntry(RunnerLog()));
    const KernelHandle holder(
        CreateFileA(RunnerLog().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr));
    REQUIRE(holder);
    CHECK(Process(RunnerPath(), "-n").WaitForExit() == 0);
    const Strings names = NamesIn(TempFolder());
    REQUIRE(names.size() == 2);
    CHECK(names[0] == "QZInst.log");
    CHECK(std::regex_match(names[1], std::regex(R"(QZInst_\d+\.log)")));
    CHECK(std::regex_match(FileBytes(TempFolder() + names[1]), std::regex(".*,NG,syntax error,,N-mode\r\n")));
}

}  // namespace kw::test
