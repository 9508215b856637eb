#include "install/engine/setup_command.h"

#include "base/path.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("switches are built for each kind without touching paths and names") {
    const struct {
        int kind;
        bool skip;
        std::string arguments;
        std::string expected;
    } cases[] = {
        {7, true, "", ""},
        {6, true, "", ""},
        {7, true, "-s -f1x", R"(/z"+skip" /s /f1x)"},
        {7, true, "a /x", R"(/z"a +skip" /x)"},
        {7, false, "a -x", R"(/z"a " /x)"},
        {7, true, "a", R"(/z"a +skip")"},
        {7, false, R"(C:\my-temp PC-01 a/b)", R"(/z"C:\my-temp PC-01 a/b")"},
        {9, true, R"(-f"C:\a -b\表" -n PC-01)", R"(/z"+skip" /f"C:\a -b\表" /n PC-01)"},
        {6, true, "abc", "abc +skip"},
        {6, true, "-x", "+skip -x"},
        {6, true, "/s", "/s +skip"},
        {6, true, "a/b /s -x", "a/b /s +skip -x"},
        {5, true, R"(PC-01 "a -b" -x -y)", R"(PC-01 "a -b" +skip -x -y)"},
        {-1, true, "PC-01", "PC-01 +skip"},
        {6, false, "-x", "-x"},
    };
    for (const auto& c : cases) CHECK(BuildSetupArguments(c.arguments, c.skip, c.kind) == c.expected);

    CHECK(BuildDriverInstallerCommand("drv\\inst.exe   -f x ", true) == "DRV\\INST.EXE -f x +J");
    CHECK(BuildDriverInstallerCommand("inst.exe -f", false) == "INST.EXE -f");
    CHECK(AppendJSwitch("", true) == "");
}

TEST_CASE("the kind is told by the files beside the program, wherever the current folder is") {
    const std::string folder = StartRun() + "set\\";
    GetAppContext().SetSetupFolder(folder);
    PutFile(folder + "app\\Setup.exe", "");
    CHECK(ProbeSetupKind("app\\setup.exe -s") == kUnknownSetupKind);

    PutFile(folder + "app\\Setup.ini", "[Startup]\nScriptVer=5.1\n");
    CHECK(ProbeSetupKind("app\\other.exe") == kUnknownSetupKind);
    CHECK(ProbeSetupKind("app\\setup.exe -s") == 6);
    PutFile(folder + "app\\_sys1.cab", "");
    CHECK(ProbeSetupKind(Quote(folder + "app\\setup.exe") + " -s") == 5);

    PutFile(folder + "app\\Setup.ini", "[Startup]\nScriptVer=12.00\n");
    CHECK(ProbeSetupKind("app\\setup.exe") == 12);
    CHECK(BuildSetupCommand("app\\setup.exe  -s ", true) == R"(APP\SETUP.EXE /z"+skip" /s)");
}
