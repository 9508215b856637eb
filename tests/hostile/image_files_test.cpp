// The files of an install image.
#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "common/credentials/scrambler.h"
#include "common/install_log.h"
#include "common/key_file.h"
#include "common/user_table.h"
#include "hostile/trial.h"
#include "install/description/candidates.h"
#include "install/description/component_catalog.h"
#include "install/description/post_install_actions.h"
#include "install/description/setup_description.h"
#include "install/engine/setup_command.h"
#include "install/scenario/scenario_document.h"
#include "install/scenario/scenario_writer.h"
#include "portlib/supported_monitors.h"
#include "support/run_context.h"

namespace kw::test {
namespace {

/// The kinds of section and the keys that the sample scenario lacks.
constexpr char kRareScenario[] =
    "[Generic]\r\nFileVersion=1.0\r\nAnotherAuthority=ON\r\nUsername=AAAA\r\n"
    "[Install.表]\r\nComponentName=能\r\nComponentKind=PrinterDriver\r\nLanguage=JAPANESE\r\nSetup=a.exe "
    "%INPUTFILE%\r\n"
    "[PrinterObject.P]\r\nDriverName=能\r\nPortSectionName=Port.I\r\nInitializeFile=a.rst\r\nUserCode=1\r\n"
    "[Port.I]\r\nPrintProtocol=IPP\r\nPortAddress=http://host/%USER%\r\nIPPUserName=me\r\nTimeout=30\r\n"
    "[Uninstall.Old]\r\nComponentName=Old\r\nSetup=a.exe\r\nDone=TRUE\r\n[Delete.D]\r\nDirectory=C:\\tests\r\n"
    "[DeletePort.D]\r\nPortName=IP_1\r\n[PassThrough]\r\n%MACHINE%=$FLOOR$\r\n";

std::string Sample(const std::string& name) {
    return FileBytes(BuildPath("samples\\image\\" + name));
}

std::string Shipped(const std::string& name) {
    return FileBytes(BuildPath("stage\\image\\KITWRT\\" + name));
}

struct SampleRun {
    SampleRun() {
        CopyTree(BuildPath("samples\\image"), ParentFolder(StartRun()));
        GetAppContext().SetUserTableCsvPath(BuildPath("samples\\image\\Users.csv"));
    }
};

template <typename Entry>
Strings Column(const std::vector<Entry>& entries, std::string Entry::*field) {
    Strings values;
    for (const Entry& entry : entries) values.push_back(entry.*field);
    return values;
}

/// A reader logs what it leaves out, and each round keeps its log in its own folder.
void LogInto(const std::string& folder) {
    OpenInstallLog(folder + "run.log");
}

bool ReadScenario(const std::string& input, const std::string& folder) {
    ReleaseInstallList();
    LogInto(folder);
    const CScenarioDocument scenario(PutFile(folder + "Scenario.ini", input));
    if (scenario.IsLoadFailed()) return false;
    for (const InstallItem& item : GetInstallList()) {
        BuildSetupCommand(ExpandForSection(item.resolved.setup, item.Key()), false);
    }
    return true;
}

bool WriteScenarioBack(const std::string& input, const std::string& folder) {
    const CScenarioFile scenario(PutFile(folder + "Scenario.ini", input));
    if (scenario.IsLoadFailed()) return false;
    const ScenarioRecords& records = scenario.Records();
    const bool written = WriteScenarioInputFile(records) && WriteScenario(records, folder + "copy.ini");
    REQUIRE(RemoveEntry(GetAppContext().GetInputFile()));
    if (!written) return false;
    // Under a new name, so that the bytes are read and not the system's cache.
    const CScenarioFile copy(PutFile(folder + "again.ini", FileBytes(folder + "copy.ini")));
    CHECK(Column(copy.Records().installs, &InstallEntry::setup) == Column(records.installs, &InstallEntry::setup));
    return true;
}

bool ReadDescription(const std::string& input, const std::string& folder) {
    LogInto(folder);
    const CSetupDescription description(PutFile(folder + kDescriptionFile, input));
    if (description.IsLoadFailed()) return false;
    for (InstallItem& item : GetInstallList()) description.ResolveItem(item);
    MarkOfferedItemsQuick();
    MarkOfferedItemsCustom();
    return ValidateInstallItems();
}

bool ReadKeyFile(const std::string& input, const std::string& folder) {
    const std::string path = PutFile(folder + "KEYS.IRC", input);
    const CKeyFile file(path);
    // Every name that the file still has is asked for.
    std::string section;
    bool found = false;
    for (const std::string& line : SplitLines(input)) {
        if (line.starts_with('[')) section = line.substr(1, Find(line, "]") - 1);
        const std::string value =
            file.LookupKeyValue(section, line.substr(0, Find(line, "=")), "", {"Win2k", "ENGLISH"});
        found |= !Substitute(value, "表").empty();
    }
    return !CPostInstallActions(path).Actions().empty() || found;
}

bool ReadUserTable(const std::string& input, const std::string& folder) {
    const CUserTable table(PutFile(folder + "Users.csv", input), {"PC", "user", {"192.168.3.20"}, "Win2k"});
    table.ExpandUserTable("$FLOOR$ $QUEUE$ $$ $表" + input);
    return table.FindUserTableMatch() > UserTableMatch::None;
}

bool ReadCatalog(const std::string& input, const std::string& folder) {
    CAppContext& context = GetAppContext();
    context.SetProgramFolder(folder);
    PutFile(context.GetCatalogPath(), input);
    context.ReadSilentInstallSettings();
    GetInstallList().MoveDependentInstallItemsLast();
    for (const InstallItem& item : GetInstallList()) {
        ItemIsLastComponent(item);
        CHECK(static_cast<size_t>(GetComponentIconId(item.Key())) < std::size(kComponentCatalog));
    }
    return ParseSilentAddPortIni(input).result == kPortDone;
}

bool ReadScrambledText(const std::string& input, const std::string&) {
    std::string plain;
    const bool accepted = UnscrambleText(input, plain) == S_OK;
    CHECK((accepted || plain.empty()));
    return accepted;
}

}  // namespace

TEST_CASE_FIXTURE(SampleRun, "scenario") {
    CheckSurvives({Sample("Scenario.ini"), kRareScenario}, ReadScenario);
}

TEST_CASE_FIXTURE(SampleRun, "scenario written back") {
    // Every key rewrites the file, which makes a round slow.
    constexpr int kShortRun = 30;
    CheckSurvives({Sample("Scenario.ini"), kRareScenario}, WriteScenarioBack, kShortRun);
}

TEST_CASE_FIXTURE(SampleRun, "description") {
    CheckSurvives({Sample("KITWRT\\KW.DSC")}, ReadDescription);
}

TEST_CASE_FIXTURE(SampleRun, "key files") {
    CheckSurvives({Shipped("RES\\KWRESJPN.IRC"), Sample("KITWRT\\KWLNGJPN.IRC"), Sample("KITWRT\\KWDAT.IRC"),
                   Sample("KITWRT\\KWACTION.IRC")},
                  ReadKeyFile);
}

TEST_CASE("user table") {
    CheckSurvives({Sample("Users.csv"), "Computer,User,Address,$表$\r\n@Win2k@,,,\"a, \"\"能\"\"\"\r\nPC,user,,b\r\n"},
                  ReadUserTable);
}

TEST_CASE_FIXTURE(SampleRun, "kw.ini") {
    REQUIRE_FALSE(GetScenario(BuildPath("samples\\image\\Scenario.ini")).IsLoadFailed());
    const std::string order =
        "[SilentInstall]\r\nDependTQXNComponent=Fenwick Status,Tamsel Viewer\r\nLastComponent=Tarvo LP-300\r\n";
    CheckSurvives({Shipped("KW.INI"), order + Sample("KITWRT\\KW.INI")}, ReadCatalog);
}

TEST_CASE("scrambled text") {
    Strings seeds;
    for (const char* plain : {"a", "Administrator", "営業部の表 with a long tail"}) {
        REQUIRE(ScrambleText(plain, seeds.emplace_back()) == S_OK);
    }
    CheckSurvives(seeds, ReadScrambledText);
}

}  // namespace kw::test
