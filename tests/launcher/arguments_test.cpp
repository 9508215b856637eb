#include "launcher/qzsetup/settings.h"
#include "launcher/wipewell/self_delete.h"
#include "launcher/wipewell/wipe_args.h"
#include "support/system.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("the launcher hands its switches on to the wizard") {
    const std::pair<std::string, std::string> cases[] = {
        {"", R"(-file "C:\i\Scenario.ini" -duplication)"},
        {"/continue /file \"C:\\a b\\表\"", "-file \"C:\\a b\\表\" -duplication -continue"},
        {"-duplication \"Taro Y\" -file x.ini", R"(-file "x.ini" -duplication "Taro Y")"},
        {"-duplication -continue", R"(-file "C:\i\Scenario.ini" -duplication -continue)"},
        {R"(-file "a\" -skip \\")", R"(-file "a\" -skip \\" -duplication)"},
    };
    for (const auto& [commandLine, parameters] : cases) {
        CAPTURE(commandLine);
        const LauncherSettings settings = ParseLauncherArgs(commandLine);
        CHECK(settings.valid);
        CHECK(WizardParameters(settings, "C:\\i\\") == "\"KITWRT\\KWQZ.exe\" " + parameters);
    }
}

TEST_CASE("unknown switches and stray words make the launcher's command line invalid") {
    for (const std::string commandLine : {"-FILE x.ini", "x.ini", "-file a b", "-file a -file b", "-continue x",
                                          "-file -continue x", "-file -skip", "-"}) {
        CHECK_MESSAGE(!ParseLauncherArgs(commandLine).valid, commandLine);
    }
    // A scenario switch without its path is named as the word that was misread.
    const std::pair<std::string, std::string> withoutPath[] = {{"-file", "-file"},
                                                               {"-file \"\"", "-file"},
                                                               {"-duplication -file", "-file"},
                                                               {"-file -continue", "-file"},
                                                               {"/file -oops", "/file"}};
    for (const auto& [commandLine, misread] : withoutPath) {
        const LauncherSettings settings = ParseLauncherArgs(commandLine);
        CHECK_MESSAGE(!settings.valid, commandLine);
        CHECK(settings.misread == misread);
    }
}

TEST_CASE("Wipewell takes a switch only as a word of its own") {
    using enum WipeAction;
    const std::pair<std::string, WipeArgs> cases[] = {
        {" /n C:\\a  b /v X_1 /w C:\\a  b\\q.exe ", {Now, "C:\\a  b", "X_1", "C:\\a  b\\q.exe"}},
        {"/m\tC:\\表", {AtReboot, "C:\\表"}},
        {"/d \\\\server\\share\\a /v X_2", {AtLogon, "\\\\server\\share\\a", "X_2"}},
        {"/n C:/data/my/very/work /v /w C:/w/d", {Now, "C:/data/my/very/work", "", "C:/w/d"}},
        {"/n C:\\a /w C:\\b", {Now, "C:\\a", "", "C:\\b"}},
    };
    for (const auto& [commandLine, expected] : cases) {
        CAPTURE(commandLine);
        const WipeArgs args = ParseWipeArgs(commandLine);
        CHECK(args.action == expected.action);
        CHECK(Strings{args.folder, args.valueName, args.awaitedFile} ==
              Strings{expected.folder, expected.valueName, expected.awaitedFile});
    }
}

TEST_CASE("Wipewell refuses roots and relative folders") {
    for (const std::string commandLine :
         {"", "/n", "/N C:\\a", "/now C:\\a", "/n /v X", "/n C:", "/n C:\\", "/m C:/", "/n C:\\a\\..", "/n C:a",
          "/n \\a", "/n .", "/d a\\b /v X", "/n \\\\server\\share", "/n \\\\server\\share\\", "/n \\\\?\\C:\\"}) {
        CHECK_MESSAGE(ParseWipeArgs(commandLine).action == WipeAction::None, commandLine);
    }
}

TEST_CASE("the batch file is written in the OEM code page (English Windows)") {
    CHECK(SelfDeleteScript("C:\\5% \xE9\\w.exe", "C:\\w.bat") ==
          "@echo off\r\n:one_more\r\ndel \"C:\\5%% \x82\\w.exe\"\r\n"
          "if exist \"C:\\5%% \x82\\w.exe\" goto one_more:\r\ndel \"C:\\w.bat\"\r\n");
}
