#include <algorithm>

#include "base/path.h"
#include "base/process.h"
#include "base/text.h"
#include "common/command_line.h"
#include "common/display_control.h"
#include "common/environment.h"
#include "common/file_version.h"
#include "common/os_version.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("each Windows has its kind, keyword, name and rights") {
    struct Expected {
        const char* version;
        OsKind kind;
        std::string keyword;
        const char* name;
    };
    static const Expected kSystems[] = {
        {"win95", OsKind::Win9x, "Win95", "Microsoft Windows 95 "},
        {"win98", OsKind::Win9x, "Win95", "Microsoft Windows 98 "},
        {"winme", OsKind::Win9x, "Win95", "Microsoft Windows Me "},
        {"nt40", OsKind::Nt4, "Winnt4", "Microsoft Windows NT4.0 Service Pack"},
        {"win2k", OsKind::Win2k, "Win2k", "Microsoft Windows 2000 Service Pack"},
        {"winxp", OsKind::Win2k, "Win2k", "Microsoft Windows XP Service Pack"},
        {"win2003", OsKind::Win2k, "Win2k", "Microsoft Windows Server 2003 family Service Pack"},
        {"vista", OsKind::Win2k, "Win2k", "Microsoft Windows Vista Service Pack"},
        {"win7", OsKind::Unsupported, "", ""},
    };
    OnEachWindows(
        {"win95", "win98", "winme", "nt40", "win2k", "winxp", "win2003", "vista", "win7"}, [](const auto& version) {
            const Expected& expected = *std::ranges::find(kSystems, version, &Expected::version);
            const COsVersionInfo& os = GetOsVersionInfo();
            CHECK(os.GetOsKind() == expected.kind);
            CHECK(os.GetOsKeyword() == expected.keyword);
            CHECK(os.GetDisplayName().starts_with(expected.name));
            CHECK(os.IsAdmin() == (version != "win7"));
            CHECK(os.IsRunKeyAccessNeeded() == (version != "vista"));
            // Wine's "win7" is a server.
            CHECK(IsVistaClient() == (version == "vista"));
            CHECK(os.IsCurrentOsInList("Win95,Winnt4") == (expected.kind == OsKind::Win9x || version == "nt40"));
            CHECK_FALSE(os.IsCurrentOsInList(""));
        });
}

TEST_CASE("a switch takes the first word after it") {
    const struct {
        const char* line;
        const char* parsed;
    } cases[] = {
        {"/FILE \"a 表\\x.ini\"", "file=a 表\\x.ini"},
        {"-file a.ini -file b.ini", "file=a.ini"},
        {"-display -skip 0411", "display=0411 skip"},
        {"-kind -unknown x -quick y", "quick"},
        {"-continue x -duplication", "duplication= continue"},
        {"stray -duplication bob -kind Driver", "kind=Driver duplication=bob"},
    };
    for (const auto& [line, parsed] : cases) {
        CWizardCommandLineInfo info;
        info.Parse(SplitArguments(line));
        std::string text;
        if (!info.GetFileArgument().empty()) text += " file=" + info.GetFileArgument();
        if (!info.GetDisplayArgument().empty()) text += " display=" + info.GetDisplayArgument();
        if (!info.GetKindArgument().empty()) text += " kind=" + info.GetKindArgument();
        if (info.IsQuickSwitch()) text += " quick";
        if (info.IsSkipSwitch()) text += " skip";
        if (info.IsDuplicationSwitch()) text += " duplication=" + info.GetDuplicationArgument();
        if (info.IsContinueSwitch()) text += " continue";
        CHECK(Trim(text) == parsed);
    }
}

TEST_CASE("the environment names the machine and the user that the run is for") {
    StartRun();
    CAppContext& context = GetAppContext();
    CHECK(context.GetSystemDrive() == "C:");
    CHECK(context.GetTempFolder().ends_with("Temp\\"));
    CHECK(context.GetUserIsAdmin());
    CHECK(context.GetMachineName() == std::getenv("COMPUTERNAME"));
    CHECK(context.GetRunUserName() == std::getenv("USERNAME"));
    CHECK_FALSE(ListContainsNoCase(context.GetAddresses(), "127.0.0.1"));
    CHECK(IsTcpIpAvailable());

    GetCommandLineInfo().Parse(Strings{"-duplication", "能"});
    context.CollectEnvironment();
    CHECK(context.GetRunUserName() == "能");
}

TEST_CASE("the supported port monitors are those that the port library lists, up to an incomplete section") {
    OnEachWindows({"winxp"}, [](const std::string&) {
        const std::string listed =
            "[SilentAddPort.1]\nMonitorName=A\nDLLName=a.dll\n"
            "[SilentAddPort.2]\nMonitorName=表\nDLLName=b.dll\n";
        const struct {
            std::string ini;
            Strings monitors;
        } cases[] = {{listed, {"A", "表"}},
                     {listed + "[SilentAddPort.3]\nDLLName=c.dll\n" + listed, {"A", "表"}},
                     {"[SilentAddPort.1]\nMonitorName=A\n" + listed, {}}};
        StartRun();
        for (const auto& row : cases) {
            CAPTURE(row.ini);
            // The library reads the file beside the running program.
            PutFile(ProgramFolder() + "KW.INI", row.ini);
            GetAppContext().CollectEnvironment();
            CHECK(GetAppContext().GetPortMonitorNames() == row.monitors);
        }
    });
}

TEST_CASE("an absent catalogue key leaves its setting as it was") {
    const std::string catalog = StartRun() + "KW.INI";
    CAppContext& context = GetAppContext();
    PutFile(catalog, "[SilentInstall]\nForceReboot=on\nLastComponent=A,B\n");
    context.ReadSilentInstallSettings();
    PutFile(catalog, "[SilentInstall]\nDependTQXNComponent=C\n");
    context.ReadSilentInstallSettings();
    CHECK(context.IsForceReboot());
    CHECK(context.GetLastComponent() == "A,B");
    CHECK(context.GetDependTQXNComponent() == "C");
    PutFile(catalog, "[SilentInstall]\nForceReboot=YES\n");
    context.ReadSilentInstallSettings();
    CHECK_FALSE(context.IsForceReboot());
}

TEST_CASE("display control hides only on the exact words") {
    const std::string file = StartRun() + "DispCtrl.ini";
    const CDisplayControlSettings settings;
    CHECK(settings.GetDisplaySlaDialog());
    PutFile(file, "[DisplayControl]\nDisplaySLADialog=off\nDisplayCancelOnProgress=\nDisplayResultDialog=OFF\n");
    CHECK_FALSE(settings.GetDisplaySlaDialog());
    CHECK(settings.GetDisplayCancelOnProgress());
    CHECK(settings.GetDisplayResultDialog());
    PutFile(file, "[DisplayControl]\nDisplayResultDialog=OffIfNoInfo\n");
    CHECK_FALSE(settings.GetDisplayResultDialog());
}

TEST_CASE("versions of files and of formats") {
    const CFileVersionInfo own = GetFileVersionRecord();
    CHECK(own.productName == "Kitwright");
    CHECK(own.fixedVersion == ReplaceAll(own.fileVersion, ".", ", ") + ", 0");
    CHECK(GetFileVersionRecord(PutFile(NewFolder() + "a.exe", "text")).fixedVersion.empty());

    const FormatVersion version = FormatVersion::Parse(" 1.10 ");
    CHECK((version.text == "1.10" && version.major == 1 && version.minor == 10));
    CHECK(version.value == doctest::Approx(1.1));
    CHECK(FormatVersion::Parse("2").minor == 0);
}
