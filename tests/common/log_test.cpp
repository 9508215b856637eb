#include <set>

#include "base/csv.h"
#include "base/file.h"
#include "base/path.h"
#include "base/registry.h"
#include "base/text.h"
#include "base/thread.h"
#include "common/command_line.h"
#include "common/error_record.h"
#include "common/file_version.h"
#include "common/install_log.h"
#include "common/os_version.h"
#include "common/summary_log.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

namespace {

constexpr char kSummaryHeader[] = "Time,Computer,User,Result,Log file";

/// What was logged since the last call, with "|" for each line end.
std::string TakeLog() {
    const std::string& path = GetAppContext().GetLogFile();
    const std::string text = ReadFileBytes(path).value_or("");
    RemoveEntry(path);
    return ReplaceAll(text, "\r\n", "|");
}

SpoolerSnapshot SomeSpooler() {
    return {{{"P", "D", "L", "LPT1:", "S"}}, {"LPT1:", ""}, {"M"}};
}

}  // namespace

TEST_CASE("the log header lists the spooler only with debug lines on") {
    StartRun();
    CAppContext& context = GetAppContext();
    const auto top = [&] {
        return "Add Drivers and Utilities Wizard install log||Wizard version: " + GetFileVersionRecord().fileVersion +
               "|Created: " + context.GetRunStartTime() + "|Computer: " + context.GetMachineName() +
               "|User: " + context.GetRunUserName() + "|Operating system: " + GetOsVersionInfo().GetDisplayName() +
               "||";
    };
    PutFile(context.GetLogFile(), "old\r\n");
    StartInstallLog(false).WriteLogHeader(SomeSpooler);
    CHECK(TakeLog() == top() + "--- Add Drivers and Utilities Wizard ---|'Custom setup' was selected.||");

    REQUIRE(RegistryKey::Create(HKEY_LOCAL_MACHINE, "Software\\TARVO\\VRX\\KW\\LOG", KEY_WRITE)
                .SetNumber("OutputLevel", 1));
    CloseInstallLog();
    context.SetLogAppend(true);
    context.SetRunMode(RunMode::Scenario);
    PutFile(context.GetLogFile(), "old\r\n");
    OpenInstallLog().WriteLogHeader(SomeSpooler);
    CHECK(TakeLog() ==
          "old|**********|" + top() +
              "Printers : |    Printer : \tP|        Driver : \t\tD|        Language monitor : \tL|"
              "        Port : \t\tLPT1:|        Share name : \t\tS|||Ports : |    LPT1:||Port monitors : |    M||"
              "--- Add Drivers and Utilities Wizard ---|'Unattended install' was selected.||");
}

TEST_CASE("the log waits for another writer's line, and where it cannot be written, says where it was asked for") {
    const std::string folder = StartRun();
    CAppContext& context = GetAppContext();
    const std::string fallBack = context.GetTempFolder() + "INTQXN.LOG";
    const std::string asked = folder + "PC1.log";
    const auto choose = [&](const std::string& path) {
        context.SetRefusedLog({});
        ChooseLogFile(path, false);
        return context.GetLogFile();
    };
    CHECK(choose("") == fallBack);
    {
        // Another PC that writes a line holds the file for a moment, as the log's own writer does.
        KernelHandle writer = OpenForWriting(asked, OPEN_ALWAYS);
        REQUIRE(writer);
        const Thread release([&writer] {
            Sleep(200);
            writer.Reset();
        });
        CHECK(choose(asked) == asked);
        REQUIRE(release.Wait());
    }
    CHECK(context.GetRefusedLog().reason == LogRefusal::None);

    const KernelHandle writer = OpenForWriting(asked, OPEN_ALWAYS);
    const struct {
        std::string path;
        std::string reason;
    } refusals[] = {{asked, "Another program was using it.|    Error code=32"},
                    {folder + "none\\PC1.log", "It could not be opened for writing.|    Error code=3"}};
    for (const auto& [path, reason] : refusals) {
        CAPTURE(path);
        CHECK(choose(path) == fallBack);
        StartInstallLog(false).WriteLogHeader(SomeSpooler);
        CloseInstallLog();
        CHECK(TakeLog().starts_with("Add Drivers and Utilities Wizard install log|The log file '" + path +
                                    "' could not be used, so this run is logged here instead.|    " + reason +
                                    "||Wizard version: "));
    }
}

TEST_CASE("each log line waits for another PC's line, and a log that stays held costs one wait") {
    StartRun();
    const CInstallLog& log = OpenInstallLog();
    const std::string line = "The driver installer was started.|";
    {
        // Another PC that logs to the same file holds it for one line, as this one does.
        KernelHandle otherWriter = OpenForWriting(log.GetPath(), OPEN_ALWAYS);
        REQUIRE(otherWriter);
        const Thread release([&otherWriter] {
            Sleep(200);
            otherWriter.Reset();
        });
        log.WriteLogExecuteDriverInstaller();
        REQUIRE(release.Wait());
    }
    CHECK(TakeLog() == line);
    {
        const KernelHandle holder = OpenForWriting(log.GetPath(), OPEN_ALWAYS);
        const DWORD start = GetTickCount();
        for (int time = 0; time < 5; ++time) log.WriteLogExecuteDriverInstaller();
        // About a second for the first line, where a wait for each would take five.
        CHECK(GetTickCount() - start < 3000);
    }
    log.WriteLogExecuteDriverInstaller();
    CHECK(TakeLog() == line);
}

TEST_CASE("a log of its own is emptied first, and where the earlier log stays it goes elsewhere") {
    const std::string folder = StartRun();
    CAppContext& context = GetAppContext();
    const std::string fallBack = context.GetTempFolder() + "INTQXN.LOG";
    const std::string asked = folder + "PC1.log";
    const auto start = [&](bool keepOld) {
        CloseInstallLog();
        context.SetRefusedLog({});
        context.SetLogFile(asked);
        StartInstallLog(keepOld).WriteLogHeader(SomeSpooler);
        return ReplaceAll(FileBytes(context.GetLogFile()), "\r\n", "|");
    };
    const std::string title = "Add Drivers and Utilities Wizard install log||Wizard version: ";
    SetFileAttributesA(PutFile(asked, "earlier run\r\n").c_str(), FILE_ATTRIBUTE_READONLY);
    CHECK(start(false).starts_with(title));
    CHECK(context.GetLogFile() == asked);
    PutFile(asked, "earlier run\r\n");
    CHECK(start(true).starts_with("earlier run|" + title));

    PutFile(fallBack, "earlier run elsewhere\r\n");
    {
        const KernelHandle reader = OpenForReading(asked);
        CHECK(start(false).starts_with("Add Drivers and Utilities Wizard install log|The log file '" + asked +
                                       "' could not be used, so this run is logged here instead.|    The log of an "
                                       "earlier run there could not be deleted.|    Error code=32||Wizard version: "));
        CHECK(context.GetLogFile() == fallBack);
        CHECK(FileBytes(asked).starts_with("earlier run\r\n"));

        // Where the default log stays too, the run is put below a separator, which the report begins after.
        const KernelHandle otherReader = OpenForReading(fallBack);
        const std::string log = start(false);
        CHECK(Contains(log, "was selected.||**********|Add Drivers and Utilities Wizard install log|The log file '" +
                                asked + "' could not be used"));
        CHECK(context.GetLogAppend());
    }
}

TEST_CASE("the finish block tells how the run ended") {
    StartRun();
    CAppContext& context = GetAppContext();
    const auto finish = [&](ExitCode code) {
        context.SetExitCode(code);
        OpenInstallLog().WriteLogFinish();
        return TakeLog();
    };
    CHECK(finish(ExitCode::Done) == "The installation is complete.|");
    CHECK(finish(ExitCode::Failed) == "The installation was stopped.|");
    GetErrorRecord().SetError(Error::Port, "表%n");
    GetErrorRecord().SetErrorDetail(27, 1003);
    CHECK(finish(ExitCode::Failed) ==
          "The installation was stopped by this error:|    The port could not be created. '表%n'|    Error "
          "code=27#1003|");
    context.SetWarningFlag();
    context.SetRebootRequired();
    CHECK(finish(ExitCode::Done) ==
          "The installation is complete.|    There were warnings.|    A restart is needed to complete the "
          "installation.|");
    CHECK(finish(ExitCode::Cancelled) ==
          "The installation was cancelled by the user.|    There were warnings.|    Restart the computer, then install "
          "the remaining components.|");
}

TEST_CASE("item, port and error records") {
    StartRun();
    const CInstallLog& log = OpenInstallLog();
    log.WriteLogItemComplete({.componentName = "ソ%s", .language = "JAPANESE", .askedForReboot = true});
    log.WriteLogInstallFailed({.componentName = "B", .resultCode = -5});
    log.WriteLogItemComplete({.componentName = "RunOnce", .isAfterRebootAction = true});
    log.WriteDebugLogLine("hidden");
    log.WriteLogResultPort({});
    CHECK(TakeLog() == "'ソ%s' was installed.|    Language=Japanese||'B' could not be installed.|    Error code=-5||");

    log.WriteLogSelectPrinter(std::vector<LoggedSelection>{{"M1", "10.0.0.1", "x"}, {"M2", "", "LPT1:"}});
    CHECK(TakeLog() == "These printers were selected:|    M1, 10.0.0.1|    M2, LPT1:||");

    GetErrorRecord().SetError(Error::Env);
    GetErrorRecord().SetErrorDetail(40, 1003);
    for (int time = 0; time < 2; ++time) log.WriteLogPendingError(true);
    CHECK(TakeLog() == "The environment of this PC could not be determined.|    Error code=40#1003||");

    const KernelHandle otherWriter = OpenForWriting(log.GetPath());
    CHECK_FALSE(AppendLogLine(log.GetPath(), "dropped"));
}

TEST_CASE("the summary is read-only between runs, waits for the lock and keeps ten old files") {
    const std::string folder = StartRun();
    CAppContext& context = GetAppContext();
    context.SetRunStartTime("T");
    const std::string summary = folder + "tvqz_summ.csv";
    const auto record = [&](const char* result) {
        return Join(Strings{"T", context.GetMachineName(), context.GetRunUserName(), result, context.GetLogFile()},
                    ",");
    };
    CHECK(CSummaryLog().WriteSummaryRecord());
    context.SetRunSuccessful(true);
    CHECK(CSummaryLog().WriteSummaryRecord());
    {
        const KernelHandle lock = OpenForReading(folder + "tvqz_logs.sem");
        CHECK_FALSE(CSummaryLog().WriteSummaryRecord());
    }
    CHECK(SplitLines(FileBytes(summary)) == Strings{kSummaryHeader, record("NG"), record("OK")});
    CHECK((GetFileAttributesA(summary.c_str()) & FILE_ATTRIBUTE_READONLY));

    for (char run = 'a'; run <= 'k'; ++run) {
        RemoveEntry(summary);
        SetFileAttributesA(PutFile(summary, std::string(1'024'000, run)).c_str(), FILE_ATTRIBUTE_READONLY);
        CHECK(CSummaryLog().WriteSummaryRecord());
    }
    CHECK(FileBytes(folder + "tvqz_summ1.csv")[0] == 'b');
    CHECK(FileBytes(folder + "tvqz_summ10.csv")[0] == 'k');
    CHECK(SplitLines(FileBytes(summary)) == Strings{kSummaryHeader, record("OK")});

    // The oldest file is open, so the full one cannot be moved aside and takes the record.
    const KernelHandle reader = OpenForReading(folder + "tvqz_summ1.csv");
    RemoveEntry(summary);
    PutFile(summary, std::string(1'024'000, 'x'));
    CHECK(CSummaryLog().WriteSummaryRecord());
    CHECK(FileBytes(summary).ends_with("x" + record("OK") + "\r\n"));
}

TEST_CASE("a summary record waits for a program that reads the summary for a moment") {
    const std::string folder = StartRun();
    GetAppContext().SetRunStartTime("T");
    const std::string summary = folder + "tvqz_summ.csv";
    CHECK(CSummaryLog().WriteSummaryRecord());
    {
        // Such as a copy to a backup; the lock keeps only the summary's writers apart.
        KernelHandle reader = OpenForReading(summary);
        REQUIRE(reader);
        const Thread release([&reader] {
            Sleep(200);
            reader.Reset();
        });
        CHECK(CSummaryLog().WriteSummaryRecord());
        REQUIRE(release.Wait());
    }
    CHECK(SplitLines(FileBytes(summary)).size() == 3);
}

TEST_CASE("a summary field that holds a comma or a quote is quoted, as CSV readers expect") {
    GetCommandLineInfo().Parse(Strings{"-duplication", "表\"x\""});
    const std::string folder = StartRun();
    CAppContext& context = GetAppContext();
    context.SetRunStartTime("T");
    context.SetLogFile(folder + "logs, 2008\\PC.log");
    REQUIRE(CreateFolders(FolderOf(context.GetLogFile())));
    CHECK(CSummaryLog().WriteSummaryRecord());
    const Strings lines = SplitLines(FileBytes(FolderOf(context.GetLogFile()) + "tvqz_summ.csv"));
    REQUIRE(lines.size() == 2);
    CHECK(lines[0] == kSummaryHeader);
    CHECK(lines[1] == "T," + context.GetMachineName() + ",\"表\"\"x\"\"\",NG,\"" + context.GetLogFile() + "\"");
    CHECK(SplitCsvLine(lines[1]) == Strings{"T", context.GetMachineName(), "表\"x\"", "NG", context.GetLogFile()});
}

TEST_CASE("eight processes append to one summary across a rotation") {
    constexpr int kWriters = 8;
    constexpr int kRecordsEach = 25;
    const std::string shared = "C:\\shared\\";
    if (!Role().empty()) {
        StartRun();
        GetAppContext().SetLogFile(shared + "x.log");
        PutFile(shared + "ready" + Role(), "");
        REQUIRE(WaitUntil([&] { return PathExists(shared + "go"); }));
        // A write that reports failure is tried again, so each record must be there exactly once.
        for (int i = 0; i < kRecordsEach; ++i) {
            GetAppContext().SetRunStartTime(Role() + "-" + std::to_string(i));
            REQUIRE(WaitUntil([] { return static_cast<bool>(CSummaryLog().WriteSummaryRecord()); }));
        }
        return;
    }

    const std::string filler(1'022'000, 'x');
    PutFile(shared + "tvqz_summ.csv", kSummaryHeader + ("\r\n" + filler + "\r\n"));
    std::vector<Process> writers;
    for (int i = 0; i < kWriters; ++i) writers.push_back(StartCopyOfTest(std::to_string(i)));
    for (int i = 0; i < kWriters; ++i)
        REQUIRE(WaitUntil([&] { return PathExists(shared + "ready" + std::to_string(i)); }));
    PutFile(shared + "go", "");
    for (const Process& writer : writers) CHECK(writer.WaitForExit() == 0);

    std::set<std::string> records;
    for (const char* name : {"tvqz_summ1.csv", "tvqz_summ.csv"}) {
        Strings lines = SplitLines(FileBytes(shared + name));
        std::erase(lines, filler);
        REQUIRE(lines.size() > 1);
        CHECK(lines[0] == kSummaryHeader);
        for (const std::string& line : std::span(lines).subspan(1)) {
            CHECK((SplitExactly(line, ',').size() == 5 && line.ends_with("x.log") && records.insert(line).second));
        }
    }
    CHECK(records.size() == kWriters * kRecordsEach);
}
