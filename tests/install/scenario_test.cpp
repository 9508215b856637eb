#include <array>

#include "base/file.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/credentials/scrambler.h"
#include "install/description/registries.h"
#include "install/engine/install_list.h"
#include "install/scenario/install_data.h"
#include "install/scenario/reboot_actions.h"
#include "install/scenario/scenario_document.h"
#include "install/scenario/scenario_writer.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

namespace {

/// The lines of an INI text that say something.
Strings Lines(std::string_view text) {
    return SplitString(ReplaceAll(text, "\r", ""), '\n');
}

/// Every key that a continuation copy has, in its order.
constexpr char kWholeScenario[] = R"(
[Generic]
FileVersion=1.10
LogFile=C:\表\run.log
AnotherAuthority=OFF
Domain=d
Username=u
Password=p
UserTableCSV=users.csv
LogAppend=ON
LogSummary=on
ErrorOccuredMessage=ON
StartMessage=開始します
EndMessage="  終了  "
DisplayLanguageID=411
Time=2008/01/31 23:59:59
Wipewell=OFF
Warning=OFF
Failure=OFF
[Install.ソフト]
ComponentName=機能
ComponentKind=Application
Language=DEUTSCH
SourcePath=%OS%\src
SupportOS=Win2k
DefaultDriver=D
InitializeFile=i.rst
Setup="a b\setup.exe" %INSTMSGPARAM% "x" -y
Skip=ON
StartMessage=s
EndMessage=e
Done=TRUE
[PrinterObject.1]
PrinterName=%MACHINE%
DriverName=D
SupportOS=Winxp
Comment=一覧表
SetDefault=ON
PortSectionName=Port.Ipp
UserCode=1234
InitializeFile=a.rst
Shared=OFF
ShareName=share
ExtraOption=x=1
Done=FALSE
[Port.Ipp]
Monitor=M
PortName=N
PortAddress=http://printer/
PrintProtocol=ipp
SupportOS=Win2k
StartMessage=ps
EndMessage=pe
IPPUserName=iu
IPPUserPassword=ip
UseProxy=YES
ProxyAddress=pa
ProxyPortNo=81
ProxyUserName=pu
ProxyUserPassword=pp
ProxyHTTPVer=1.0
Timeout=5
Retry=6
PortNumber=iu
NameAsMade=ON
Done=TRUE
[Uninstall.Old]
ComponentName=旧
Setup=inst.exe %INPUTFILE%
StartMessage=us
EndMessage=ue
Done=FALSE
[DeletePort.1]
Monitor=DM
PortName=DN
PrintProtocol=LPR
StartMessage=ds
EndMessage=de
Done=TRUE
[PassThrough]
表=ソ
Empty=
)";

/// The copy of `kWholeScenario`, between its marks.
std::string CopyOf(std::string_view scenario) {
    return "[ScenarioCopy]\nSections=7\n" + std::string(scenario) + "[ScenarioCopyEnd]\nSections=7\n";
}

std::string NewScenario(std::string_view text) {
    return PutFile(NewFolder() + "Scenario.ini", text);
}

std::string Scrambled(std::string_view plain) {
    std::string text;
    REQUIRE(ScrambleText(plain, text) == S_OK);
    return text;
}

}  // namespace

TEST_CASE("a section whose name is repeated gives one record") {
    const std::string keys = "ComponentName=A\nComponentKind=Application\nSetup=";
    const CScenarioFile file(NewScenario("[Install.A]\n" + keys + "first\n[INSTALL.a]\n" + keys + "second\n"));
    REQUIRE(file.Records().installs.size() == 1);
    CHECK(file.Records().installs[0].setup == "first");
}

TEST_CASE("keys are found in any letter case, among blanks and behind a ruling line") {
    const CScenarioFile file(
        NewScenario("[Install.A]\n  componentNAME\t= A\n=========\nComponentKind=Application\nremark\nSetup=a.exe\n"));
    REQUIRE(file.Records().installs.size() == 1);
    CHECK(file.Records().installs[0].componentName == "A");
    CHECK(file.Records().installs[0].setup == "a.exe");
}

TEST_CASE("a continuation copy loses nothing but the Delete. sections, also the second time") {
    StartRun();
    GetAppContext().SetRunStartTime("2008/01/31 23:59:59");
    GetAppContext().SetLogFile("C:\\表\\run.log");
    const CScenarioFile first(NewScenario("[Delete.1]\nDirectory=C:\\old\n" + std::string(kWholeScenario)));
    REQUIRE_FALSE(first.IsLoadFailed());
    CHECK(first.Records().deletes.at(0).directory == "C:\\old");
    CHECK(first.Records().generics.at(0).endMessage == "  終了  ");

    const std::string copy = PutFile(NewFolder() + "_Scenario.ini", "[Install.Stale]\nSetup=x\n");
    REQUIRE(ReadIniSectionNames(copy) == Strings{"Install.Stale"});
    REQUIRE(WriteScenario(first.Records(), copy));
    CHECK(Lines(FileBytes(copy)) == Lines(CopyOf(kWholeScenario)));

    CScenarioFile second(copy);
    second.Records().MarkItemDone("uninstall.old");
    REQUIRE(WriteScenario(second.Records(), copy));
    CHECK(Lines(FileBytes(copy)) == Lines(CopyOf(ReplaceAll(kWholeScenario, "ue\nDone=FALSE", "ue\nDone=TRUE"))));
}

TEST_CASE("a continuation copy that was cut short cannot be read, and one without marks can") {
    StartRun();
    const std::string copy = NewFolder() + "_Scenario.ini";
    REQUIRE(WriteScenario(CScenarioFile(NewScenario(kWholeScenario)).Records(), copy));
    const std::string whole = FileBytes(copy);
    const auto before = [&](std::string_view text) { return whole.substr(0, Find(whole, text)); };
    const auto without = [&](std::string_view from, std::string_view to) {
        return before(from) + whole.substr(Find(whole, to));
    };
    const std::string lastKey = whole.substr(0, FindLast(whole, "Sections="));
    for (const std::string& cut : {before("[Install."), before("Done=TRUE"), before("[PassThrough]"),
                                   before("[ScenarioCopyEnd]"), lastKey, lastKey + "Sections=\r\n",
                                   without("[Uninstall.", "[DeletePort."), without("[Generic]", "[ScenarioCopyEnd]")}) {
        CAPTURE(cut);
        CHECK(CScenarioFile(PutFile(copy, cut)).IsLoadFailed());
    }
    const std::string actions = "[Install.RunOnce_1]\r\nComponentName=RunOnce\r\nComponentKind=Application\r\n";
    // As earlier versions wrote it.
    const size_t generic = Find(whole, "[Generic]");
    const std::string unmarked = whole.substr(generic, Find(whole, "[ScenarioCopyEnd]") - generic);
    for (const std::string& text : {whole, whole + actions, unmarked}) {
        CAPTURE(text);
        const CScenarioFile file(PutFile(copy, text));
        CHECK_FALSE(file.IsLoadFailed());
        CHECK(file.Records().passThroughs.size() == 2);
    }
}

TEST_CASE("a port keeps only the settings of its protocol") {
    StartRun();
    const std::string settings = "IPPUserName=u\nTimeout=5\nPortNumber=515\n";
    const CScenarioFile file(NewScenario("[port.a]\nPrintProtocol=tcpf\nDone=true\n" + settings +
                                         "[Port.b]\nPrintProtocol=LPR\nDone=yes\n" + settings));
    const std::string copy = NewFolder() + "new\\copy.ini";
    REQUIRE(WriteScenario(file.Records(), copy));
    CHECK(ReadProfileValue(copy, "port.a", "IPPUserName") == "515");

    Strings ports;
    const CScenarioFile again(copy);
    for (const PortEntry& port : again.Records().ports) {
        ports.push_back(port.ippUserName + "|" + port.timeout + "|" + port.portNumber + (port.done ? "|done" : ""));
    }
    CHECK(ports == Strings{"||515|done", "||"});
}

TEST_CASE("a scenario that cannot be used is refused") {
    const auto withRetry = [](size_t length) {
        return "[Port.1]\nPrintProtocol=IPP\nRetry=" + std::string(length, '1');
    };
    for (const std::string& text : Strings{"", "no sections\n", "[Other]\na=1\n", withRetry(1023)}) {
        CAPTURE(text);
        const CScenarioFile file(NewScenario(text));
        CHECK(file.IsLoadFailed());
        CHECK_FALSE(file.GetMissingKey());
    }
    CHECK(CScenarioFile("C:\\missing.ini").IsLoadFailed());
    CHECK_FALSE(CScenarioFile(NewScenario(withRetry(1022))).IsLoadFailed());
    CHECK_FALSE(CScenarioFile("").IsLoadFailed());

    const CScenarioFile file(NewScenario("[Generic]\nFileVersion=\n[Install.A]\nComponentName=A\n[Port.1]\nMonitor=M"));
    CHECK(file.IsLoadFailed());
    REQUIRE(file.GetMissingKey());
    CHECK(file.GetMissingKey()->section + " " + file.GetMissingKey()->key == "Install.A ComponentKind");
    CHECK(file.Records().generics.size() == 1);
    CHECK(file.Records().ports.empty());
}

TEST_CASE("a PassThrough key or value that the input file cannot hold is refused, and named") {
    StartRun();
    const std::string longest(32'766, 'k');
    const struct {
        std::string key;
        size_t valueLength;
        std::string refused;
    } cases[] = {
        {longest, 32'766, ""},
        {longest + "k", 1, std::string(64, 'k') + "..."},
        {std::string(33'000, 'k'), 1, std::string(64, 'k') + "..."},
        {"Long", 32'767, "Long"},
    };
    for (const auto& [key, valueLength, refused] : cases) {
        CAPTURE(key.size());
        CAPTURE(valueLength);
        const CScenarioFile file(
            NewScenario("[PassThrough]\nA=1\n" + key + "=" + std::string(valueLength, 'v') + "\n"));
        CHECK(file.IsLoadFailed() == !refused.empty());
        const auto& named = file.GetRefusedValue();
        CHECK((named ? named->section + " " + named->key : "") == (refused.empty() ? "" : "PassThrough " + refused));
        if (refused.empty()) CHECK(WriteScenarioInputFile(file.Records()));
    }
}

TEST_CASE("loading the scenario fills the install list and the run context") {
    StartRun();
    CHECK(GetScenario().Records().installs.empty());
    const std::string path = NewScenario(kWholeScenario + std::string("[Install.B]\nComponentName=B\nComponentKind=K"));
    const CScenarioDocument& scenario = GetScenario(path);
    CHECK(&GetScenario(ToUpper(path)) == &scenario);
    CHECK(&GetScenario() == &scenario);

    Strings items;
    for (const InstallItem& item : GetInstallList()) {
        items.push_back(Join(Strings{item.Key(), item.resolved.componentName, item.language, item.resolved.skip}, "|") +
                        (item.IsPending() ? " pending" : "") + (ItemNeedsInputFile(item) ? " driver" : "") +
                        (item.isRemoval ? " removal" : ""));
    }
    CHECK(items == Strings{"Install.ソフト|機能|DEUTSCH|ON", "Install.B|B|JAPANESE| pending",
                           "Uninstall.Old|旧 [remove]||OFF pending driver removal"});
    const CAppContext& context = GetAppContext();
    CHECK(context.GetErrorOccuredMessage());
    CHECK_FALSE(context.IsAnotherAuthority());

    const auto accountOf = [&](const std::string& domain) {
        GetScenario(NewScenario("[Generic]\nFileVersion=1\nAnotherAuthority=on\nDomain=" + domain +
                                "\nUsername=" + Scrambled("管理者") + "\nPassword=" + Scrambled("secret")));
        CHECK(GetScenario().Records().installs.empty());
        CHECK(context.IsAnotherAuthority());
        const Credentials& account = context.GetAuthority();
        return Strings{account.domain, account.user, account.password};
    };
    CHECK(accountOf(Scrambled("表")) == Strings{"表", "管理者", "secret"});
    // A logon with the rest would only count towards the account's lockout.
    CHECK(accountOf("not scrambled") == Strings{"", "", ""});
}

TEST_CASE("the input file of a scenario has one expanded section for each target system") {
    const std::string folder = StartRun();
    CAppContext& context = GetAppContext();
    context.SetLogFile("C:\\logs\\..\\run.log");
    context.SetUserTableCsvPath(PutFile(folder + "users.csv", "Computer,User,IP,$HOST$\n@default@,,,10.0.0.7\n"));
    const ScenarioRecords& records = GetScenario(NewScenario(R"(
[Generic]
FileVersion=2.0
Password=secret
[Install.Tool]
ComponentName=Tool
ComponentKind=Application
SupportOS=Win2k
Setup=tool.exe
[Install.Driver]
ComponentName=機能
ComponentKind=PrinterDriver
Language=JAPANESE
SupportOS=Win2k, Amiga ,winxp
SourcePath=%OS%\%LANGUAGE_ID%
Setup=inst.exe %INPUTFILE%
[PrinterObject.P]
PrinterName=On $HOST$
DriverName=機能
PortSectionName=port.used
InitializeFile=other.ini
ExtraOption=%OS%
[PrinterObject.Q]
DriverName=機能
PortSectionName=Port.Failed
[Port.Unused]
PortName=U
[Port.Used]
PortName=IPP_$HOST$
PortAddress=$HOST$
PrintProtocol=IPP
IPPUserPassword=secret
[Port.Failed]
PortAddress=nowhere
[Uninstall.Old]
ComponentName=Old
Setup=inst.exe
[PassThrough]
%OS%=$HOST$
)"))
                                         .Records();

    REQUIRE(WriteScenarioInputFile(records));
    CHECK(Lines(FileBytes(context.GetInputFile())) == Lines(R"(
[Generic]
FileVersion=1.0
LogFile=C:\run.log
[Uninstall.Old]
ComponentName=Old
[Install.Driver_0]
ComponentName=機能
Language=JAPANESE
SourcePath=Win2k\0411
SupportOS=Win2k
DefaultDriver=
InitializeFile=
[Install.Driver_1]
ComponentName=機能
Language=JAPANESE
SourcePath=Win2k\0411
SupportOS=winxp
DefaultDriver=
InitializeFile=
[Port.Used]
Monitor=
PortName=IPP_10.0.0.7
PortAddress=10.0.0.7
PrintProtocol=IPP
[PrinterObject.P_0]
PrinterName=On 10.0.0.7
DriverName=機能
SupportOS=Win2k
Comment=
SetDefault=
PortSectionName=port.used
InitializeFile=
Shared=
ShareName=
ExtraOption=Win2k
[PassThrough]
Win2k=10.0.0.7
)"));
}

TEST_CASE("user-table names are expanded where they choose a port, a folder, keys or a language") {
    const std::string folder = StartRun();
    CAppContext& context = GetAppContext();
    context.SetLogFile("C:\\run.log");
    context.SetUserTableCsvPath(PutFile(folder + "users.csv",
                                        "c,u,a,$FLOOR$,$DRV$,$DIR$,$LANG$,$OPT$,$PROTO$\n"
                                        "@default@,,,3F,LP-300,drv,DEUTSCH,x=1,IPP\n"));
    PutFile(folder + "drv\\INIT\\A.rst", "[ScenarioInstallData]\nDriverType=ZNTX\n");
    PutFile(folder + "drv\\INIT\\A.lst", "[ScenarioInstallData]\nDefaultRst=D.rst\nOtherFiles1=B.rcf\n");
    const auto scenario = [](const std::string& component, const std::string& driver, const std::string& setup) {
        return "[Generic]\nFileVersion=1.0\n[Install.Driver]\nComponentName=" + component +
               "\nComponentKind=PrinterDriver\nLanguage=$LANG$\nSupportOS=Win2k\nSourcePath=%LANGUAGE_ID%\nSetup=" +
               setup + "\\inst.exe %INPUTFILE%\n[PrinterObject.P]\nDriverName=" + driver +
               "\nSupportOS=Win2k\nPortSectionName=Port.$FLOOR$\nInitializeFile=INIT\\A.rst\nExtraOption=$OPT$\n"
               "[Port.3F]\nPortName=IPP_$FLOOR$\nPortAddress=$FLOOR$.example\nPrintProtocol=$PROTO$\nTimeout=60\n"
               "[PassThrough]\nOn$FLOOR$=%OS% $OPT$\n";
    };

    // Each of the three names that lead to the folder of the driver's files.
    const std::array<std::string, 3> cases[] = {
        {"LP-300", "$DRV$", "drv"}, {"$DRV$", "LP-300", "drv"}, {"LP-300", "LP-300", "$DIR$"}};
    for (const auto& [component, driver, setup] : cases) {
        CAPTURE(component + " " + driver + " " + setup);
        GetInstallList().RemoveAllRecords();
        REQUIRE(WriteScenarioInputFile(GetScenario(NewScenario(scenario(component, driver, setup))).Records()));
        CHECK(ReadProfileValue(context.GetInputFile(), "PrinterObject.P_0", "InitializeFile") ==
              "INIT\\D.rst,A.rst,B.rcf");
    }
    CHECK(Lines(FileBytes(context.GetInputFile())) == Lines(R"(
[Generic]
FileVersion=1.0
LogFile=C:\run.log
[Install.Driver_0]
ComponentName=LP-300
Language=DEUTSCH
SourcePath=0407
SupportOS=Win2k
DefaultDriver=
InitializeFile=
[Port.3F]
Monitor=
PortName=IPP_3F
PortAddress=3F.example
PrintProtocol=IPP
[PrinterObject.P_0]
PrinterName=
DriverName=LP-300
SupportOS=Win2k
Comment=
SetDefault=
PortSectionName=Port.3F
InitializeFile=INIT\D.rst,A.rst,B.rcf
Shared=
ShareName=
ExtraOption=x=1
[PassThrough]
On3F=Win2k x=1
)"));

    // The protocol has chosen the port's keys, and a continued run expands the values again.
    const std::string copy = NewFolder() + "_Scenario.ini";
    REQUIRE(WriteScenario(GetScenario().Records(), copy));
    const std::array<std::string, 3> kept[] = {{"Install.Driver", "Language", "$LANG$"},
                                               {"Install.Driver", "Setup", "$DIR$\\inst.exe %INPUTFILE%"},
                                               {"PrinterObject.P", "PortSectionName", "Port.$FLOOR$"},
                                               {"PrinterObject.P", "ExtraOption", "$OPT$"},
                                               {"Port.3F", "PortAddress", "$FLOOR$.example"},
                                               {"Port.3F", "PrintProtocol", "$PROTO$"},
                                               {"Port.3F", "Timeout", "60"},
                                               {"PassThrough", "On$FLOOR$", "%OS% $OPT$"}};
    for (const auto& [section, key, value] : kept) CHECK(ReadProfileValue(copy, section, key) == value);
}

TEST_CASE("the input file of a component choice lists the drivers of the pending items") {
    StartRun();
    GetAppContext().SetLogFile("C:\\run.log");
    GetInstallList().AddInstallItem({.resolved = {"Component.On"}, .checked = true});
    GetInstallList().AddInstallItem({.resolved = {"Component.Off"}});
    for (const char* key : {"Component.On", "Component.Off", "Component.Gone", "COMPONENT.ON"}) {
        GetPrinterRegistry().push_back({.driverName = key, .itemKey = key});
    }
    ScenarioRecords records;
    ResetGenericFromContext(records);
    REQUIRE(WriteComponentInputFile(records));
    CHECK(Lines(FileBytes(GetAppContext().GetInputFile())) ==
          Strings{"[Generic]", "FileVersion=1.0", "LogFile=C:\\run.log", "[SortItem]", "DriverSortNo=2",
                  "DriverSort1=Component.On", "DriverSort2=COMPONENT.ON"});
}

TEST_CASE("a file that cannot be written is reported") {
    const std::string folder = StartRun();
    ScenarioRecords records;
    ResetGenericFromContext(records);
    CHECK_FALSE(WriteScenario(records, PutFile(folder + "file", "") + "\\copy.ini"));

    {
        const KernelHandle lock = OpenForWriting(GetAppContext().GetInputFile());
        const WrittenFile input = WriteScenarioInputFile(records);
        CHECK_FALSE(input);
        CHECK(input.Describe("in.ini") == "in.ini");
        const CRebootActionList actions(NewScenario("[ActionAfterReboot]\nNum=1\nAction1=a.exe"));
        CHECK_FALSE(actions.WriteRunOnceItems(GetAppContext().GetInputFile()));
    }

    records.passThroughs = {{"PassThrough", "Key", "two\nlines"}};
    CHECK_FALSE(WriteScenario(records, folder + "copy.ini"));
    // The value that is too long for the file is named, since the file as such could be written.
    records.passThroughs = {{"PassThrough", "Short", "x"}, {"PassThrough", "Long", std::string(40'000, 'x')}};
    const WrittenFile input = WriteScenarioInputFile(records);
    CHECK_FALSE(input);
    CHECK(input.Describe("in.ini") == "in.ini' 'PassThrough' 'Long");
}

TEST_CASE("the settings file of a ZNTX driver becomes the list of its files") {
    const std::string folder = StartRun() + "表 drv\\INIT\\";
    const std::vector<InstallEntry> installs = {{.componentName = "Other", .setup = "other\\inst.exe"},
                                                {.componentName = "driver", .setup = "\"表 drv\\inst.exe\" /s"}};
    const auto put = [&](const std::string& name, const std::string& type, const std::string& list) {
        PutFile(folder + name, "[Other]\n[scenarioinstalldata 1]\nDriverType=" + type);
        if (!list.empty()) PutFile(folder + WithoutExtension(name) + ".lst", "[ScenarioInstallData]\n" + list);
    };
    put("A.rst", "zntx", "OtherFiles1=x\\ソ.rcf\nDefaultRst=X\\D.rst\notherfiles2=no\nOtherFiles3=\nOtherFiles4=C.rcf");
    put("NoDefault.RCF", "ZNTX", "OtherFiles=B.rcf");
    put("NoList.rst", "ZNTX", "");
    put("EmptyList.rst", "ZNTX", "\n");
    put("Foreign.rst", "PS", "OtherFiles=B.rcf");

    const std::pair<std::string, std::string> cases[] = {
        {"INIT\\A.rst", "INIT\\D.rst,A.rst,ソ.rcf,C.rcf"},
        {"INIT\\NoDefault.RCF", "NoDefault.RCF,B.rcf"},
        {"INIT\\NoList.rst", "INIT\\NoList.rst"},
        {"INIT\\EmptyList.rst", "INIT\\EmptyList.rst"},
        {"INIT\\Foreign.rst", "INIT\\Foreign.rst"},
        {"Missing.rst", "Missing.rst"},
        {"a.ini,b.ini", "a.ini,b.ini"},
        {"a.ini", ""},
        {"", ""},
    };
    for (const auto& [file, expected] : cases) CHECK(ExpandInitializeFiles(installs, "Driver", file) == expected);
}

TEST_CASE("after-reboot actions become items of the scenario, after those that it has from earlier reboots") {
    StartRun();
    const std::string earlier = "ComponentName=RunOnce\nComponentKind=Application\nSetup=";
    const Strings kept = {"Install.RunOnce_1 done: done.exe", "install.runonce_3: waiting.exe"};
    const std::pair<std::string, Strings> cases[] = {
        {"Action1=a.exe", kept},
        {"Num=x\nAction1=a.exe", kept},
        {"Num=3\nAction1=表.exe -x\nAction2= \nAction4=c.exe",
         {kept[0], kept[1], "Install.RunOnce_4: 表.exe -x %INSTMSGPARAM%"}},
        {"Num=99999999999\nAction700=b.exe\nAction2=a.exe\nAction3=",
         {kept[0], kept[1], "Install.RunOnce_4: a.exe %INSTMSGPARAM%", "Install.RunOnce_5: b.exe %INSTMSGPARAM%"}},
    };
    for (const auto& [keys, expected] : cases) {
        CAPTURE(keys);
        const std::string path = NewScenario("[Install.RunOnce_1]\n" + earlier + "done.exe\nDone=TRUE\n" +
                                             "[install.runonce_3]\n" + earlier + "waiting.exe\nDone=FALSE\n");
        REQUIRE(CRebootActionList(NewScenario("[ActionAfterReboot]\n" + keys)).WriteRunOnceItems(path));
        GetInstallList().RemoveAllRecords();
        REQUIRE_FALSE(GetScenario(path).IsLoadFailed());
        Strings items;
        for (const InstallItem& item : GetInstallList()) {
            if (ItemIsRunOnce(item))
                items.push_back(item.Key() + (item.IsPending() ? "" : " done") + ": " + item.asRead.setup);
        }
        CHECK(items == expected);
    }

    const std::string last = NewScenario("[Install.RunOnce_99999999999]\n" + earlier + "x.exe\n");
    CHECK_FALSE(CRebootActionList(NewScenario("[ActionAfterReboot]\nNum=1\nAction1=a.exe")).WriteRunOnceItems(last));
}
