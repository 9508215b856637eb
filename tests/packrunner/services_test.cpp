#include "base/file.h"
#include "base/path.h"
#include "base/registry.h"
#include "base/text.h"
#include "packrunner/command_line.h"
#include "packrunner/extraction.h"
#include "packrunner/installed_products.h"
#include "packrunner/running_programs.h"
#include "packrunner/system_gate.h"
#include "support/system.h"

namespace kw::test {

TEST_CASE("the first plain argument is the info file, and any n-switch counts") {
    const struct {
        Strings arguments;
        std::string path;
        bool newInstallMode;
    } cases[] = {{{}, "", false},
                 {{"/N"}, "", true},
                 {{"-no", "a.ini", "-x"}, "a.ini", true},
                 {{"-", "/xn", "a.ini", "n"}, "a.ini", false}};
    for (const auto& [arguments, path, newInstallMode] : cases) {
        CAPTURE(arguments);
        CHECK(ParseCommandLine(arguments).infoFilePath == path);
        CHECK(ParseCommandLine(arguments).newInstallMode == newInstallMode);
    }
}

TEST_CASE("a Terminal Server runs no packages in application mode") {
    const WindowsVersion terminalServer{.release = WindowsRelease::Server2003, .suiteMask = VER_SUITE_TERMINAL};
    CHECK(RunsPackages(terminalServer));
    REQUIRE(RegistryKey::Create(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Terminal Server", KEY_WRITE)
                .SetNumber("TSAppCompat", 1));
    CHECK_FALSE(RunsPackages(terminalServer));
    CHECK(RunsPackages({.release = WindowsRelease::Server2003}));
}

TEST_CASE("an appended length must fit into the file") {
    const std::string home = NewFolder();
    const auto extract = [&](const std::string& length) {
        return ExtractAppendedFile(PutFile(home + "program", "exe-dll" + length), home + "out");
    };
    CHECK_FALSE(extract({"\x08\0\0\0", 4}));
    CHECK_FALSE(extract("\xFF\xFF\xFF\xFF"));
    CHECK_FALSE(ExtractAppendedFile(PutFile(home + "short", "abc"), home + "out"));
    CHECK_FALSE(PathExists(home + "out"));
    CHECK(extract({"\x03\0\0\0", 4}));
    CHECK(FileBytes(home + "out") == "dll");
}

TEST_CASE("running applications are listed in table order, and the client once") {
    const Strings running = {"pvtray.EXE", "VLLink.exe", "explorer.exe", "PVMon.exe", "vldesk.exe"};
    const InstalledProducts current{{.version = "4.0", .name = "Desk"}, {.name = "Client"}};
    CHECK(CollectRunningApps(running, PackageType::X, current) == Strings{"Desk", "Veltis Auto Link", "Client"});
    CHECK(CollectRunningApps(running, PackageType::Y, {{.version = "3.9"}}) ==
          Strings{"VLDesk.exe", "Veltis Folder Watch", "PVMon.exe"});
    CHECK(CollectRunningApps(running, PackageType::Z, current) == Strings{"Client"});
}

TEST_CASE("running programs are found without the library for 16-bit tasks") {
    REQUIRE(RemoveEntry(SystemFolder() + "vdmdbg.dll"));
    CHECK(ListContainsNoCase(RunningProgramFiles(), FileNameOf(ProgramPath())));
}

TEST_CASE("the client's name is found among the Start menu's folders") {
    const std::string menu = CommonProgramsFolder();
    PutFile(menu + "\\Veltis Portvane", "a file does not count");
    CHECK(FindClientProductName(menu) == "");
    REQUIRE(CreateFolders(menu + "\\一覧表\\portvane for client"));
    REQUIRE(CreateFolders(menu + "\\TARVO Tamsel Navigator"));
    CHECK(FindClientProductName(menu) == "Portvane for Client");
}

}  // namespace kw::test
