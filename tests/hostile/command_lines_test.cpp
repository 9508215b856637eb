#include "base/path.h"
#include "base/process.h"
#include "base/text.h"
#include "common/command_line.h"
#include "hostile/trial.h"
#include "install/engine/setup_command.h"
#include "launcher/qzsetup/settings.h"
#include "launcher/wipewell/wipe_args.h"
#include "packrunner/command_line.h"
#include "support/run_context.h"

namespace kw::test {
namespace {

void CheckLineSurvives(const Strings& seeds, const Reader& read) {
    // No command line can hold a zero.
    CheckSurvives(seeds, [&](const auto& input, const auto& folder) { return read(FieldText(input), folder); });
}

bool ReadWizardLine(const std::string& line, const std::string&) {
    CWizardCommandLineInfo info;
    info.Parse(SplitArguments(ArgumentText(line)));
    ParseHex(info.GetDisplayArgument());
    // The wizard hands this on when it starts itself again.
    const std::string& file = info.GetFileArgument();
    CHECK(SplitArguments(QuoteArgument(file) + " -continue") == Strings{file, "-continue"});
    return !file.empty() || info.IsQuickSwitch();
}

bool ReadLauncherLine(const std::string& line, const std::string& folder) {
    const LauncherSettings settings = ParseLauncherArgs(line);
    WizardParameters(settings, folder);
    RelaunchCommand(settings, folder);
    LoadRunAsCredentials(settings, folder);
    IsCleanUpWanted(settings, folder);
    return settings.valid;
}

bool ReadWipewellLine(const std::string& line, const std::string&) {
    const WipeArgs args = ParseWipeArgs(line);
    if (args.action == WipeAction::None) return false;
    CAPTURE(args.folder);
    CHECK_FALSE(EqualsNoCase(AbsolutePath(args.folder), "C:\\"));
    return true;
}

bool ReadRunnerLine(const std::string& line, const std::string&) {
    return !ParseCommandLine(SplitArguments(line)).infoFilePath.empty();
}

bool ReadSetupCommand(const std::string& line, const std::string&) {
    for (const bool skip : {false, true}) {
        BuildSetupCommand(line, skip);
        BuildDriverInstallerCommand(line, skip);
        BuildSetupArguments(line, skip, kPlainSetupKind + 1);
    }
    return !SetupProgramPath(line).empty();
}

}  // namespace

TEST_CASE("command line of the wizard") {
    CheckLineSurvives({"\"C:\\my 表\\KWQZ.exe\" -file \"..\\a 能\\Scenario.ini\" -skip -duplication 表 /continue",
                       "KWQZ.exe -quick -kind PrinterDriver,Application /display 0411"},
                      ReadWizardLine);
}

TEST_CASE("command line of the launcher") {
    CheckLineSurvives({"-file \"C:\\a 表\\_Scenario.ini\" -continue", "/duplication 能 -file Scenario.ini"},
                      ReadLauncherLine);
}

TEST_CASE("command line of Wipewell") {
    CheckLineSurvives({"/n C:\\a 表\\ /v Wipewell /w C:\\a 表\\QZSetup.exe", "/m \\\\server\\share\\a", "/d C:\\a"},
                      ReadWipewellLine);
}

TEST_CASE("command line of the runner") {
    CheckLineSurvives({"-n \"\\\\server\\a 表\\InstPack.ini\" /x more"}, ReadRunnerLine);
}

TEST_CASE("setup commands") {
    StartRun();
    CheckLineSurvives(
        {"\"..\\a 表\\Setup.exe\" word \"a -b\" +W:1 +M:2 -s /f1\"C:\\能\"", "APPS\\Setup.exe -j %INPUTFILE%"},
        ReadSetupCommand);
}

}  // namespace kw::test
