#include "base/process.h"

#include "base/file.h"
#include "base/path.h"
#include "base/service.h"
#include "base/text.h"
#include "common/run_process.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("a command splits where its program ends") {
    const struct {
        const char* command;
        const char* program;
        const char* arguments;
    } cases[] = {
        {"\"C:\\A B\\setup.exe\" /s", "\"C:\\A B\\SETUP.EXE\"", " /s"},
        {"  ヂ表\\a b.exe -x y", "ヂ表\\A B.EXE", " -x y"},
        {"\"a.exe\" /run tool.exe", "\"A.EXE\"", " /run tool.exe"},
        {"run.bat tool.exe", "RUN.BAT", " tool.exe"},
        {"\"old.exe files\\a.exe\"", "\"OLD.EXE FILES\\A.EXE\"", ""},
        {"a.exec\\b.exe", "A.EXEC\\B.EXE", ""},
        {"tool.com /x", "tool.com /x", ""},
    };
    for (const auto& [command, program, arguments] : cases) {
        CHECK(CommandProgramPart(command) == program);
        CHECK(CommandArgumentsPart(command) == arguments);
    }
}

TEST_CASE("only a path without drive or share gets the base") {
    GetAppContext().SetProgramFolder("C:\\表\\");
    CHECK(MakeFullPath("\\sub\\a.ini") == "C:\\表\\sub\\a.ini");
    CHECK(MakeFullPath("\"a b.exe\"", "D:\\x\\") == "D:\\x\\a b.exe");
    CHECK(MakeFullPath("\"D:\\a b\"") == "D:\\a b");
    CHECK(MakeFullPath("\\\\server\\x") == "\\\\server\\x");
}

TEST_CASE("quoted programs and batch files start with their arguments unchanged") {
    const std::string folder = NewFolder();
    const CurrentFolderGuard current(folder);
    const std::string arguments = " -f \"C:\\a b\\x\" PC-01";
    const auto run = [&](const std::string& command) {
        return RunProcess(MakeFullPath(CommandProgramPart(command), folder), CommandArgumentsPart(command),
                          Wait::UntilEnd);
    };

    PutFile(folder + "my setup.bat", "@echo %*>batch.txt\r\n");
    CHECK(run("\"my setup.bat\"" + arguments) == 0);
    CHECK(Trim(FileBytes("batch.txt")) == Trim(arguments));

    // The shell would take this folder's name apart if the path lost its quotes.
    PutFile(folder + "R&D (x86)\\setup.bat", "@echo %*>other.txt\r\n");
    CHECK(run("\"R&D (x86)\\setup.bat\" \"a b\"") == 0);
    CHECK(Trim(FileBytes("other.txt")) == "\"a b\"");

    REQUIRE(CopyFileA((SystemFolder() + "cmd.exe").c_str(), "my shell.exe", FALSE));
    CHECK(run("\"my shell.exe\" /c echo" + arguments + ">program.txt") == 0);
    CHECK(Trim(FileBytes("program.txt")) == Trim(arguments));

    CHECK(run("missing.exe") == ERROR_FILE_NOT_FOUND);
    CHECK(run("missing.bat") == ERROR_FILE_NOT_FOUND);
}

TEST_CASE("the stop message ends the wait and leaves the child running") {
    const std::string folder = NewFolder();
    const CurrentFolderGuard current(folder);
    PutFile(folder + "wait.bat", ":again\r\n@if not exist go goto again\r\n@echo done>done\r\n");
    MSG makesTheQueue;
    PeekMessageA(&makesTheQueue, nullptr, 0, 0, PM_NOREMOVE);
    REQUIRE(PostThreadMessageA(GetCurrentThreadId(), WM_KW_STOPWAIT, 0, 0));
    CHECK(RunProcess(folder + "wait.bat", "", Wait::UntilEnd) == 0);
    PutFile(folder + "go", "");
    CHECK(WaitUntil([] { return PathExists("done"); }));
}

TEST_CASE("a service that is starting is waited for, and a missing one is not") {
    CHECK_FALSE(WaitServiceRunning("no such service"));
    const ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    REQUIRE(StartServiceA(ServiceHandle(OpenServiceA(manager.Get(), "Spooler", SERVICE_START)).Get(), 0, nullptr));
    CHECK(WaitServiceRunning("Spooler"));
}
