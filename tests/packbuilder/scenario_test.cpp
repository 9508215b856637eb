#include "base/file.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/credentials/scrambler.h"
#include "packbuilder/ini_file.h"
#include "packbuilder/package_scenario.h"
#include "support/system.h"

namespace kw::test {
namespace {

std::string Write(const PackageScenario& scenario) {
    const std::string path = NewFolder() + "Scenario.ini";
    REQUIRE(WriteScenarioSkeleton(scenario, path));
    REQUIRE(WriteScenarioKeys(scenario, path));
    return path;
}

const PackageScenario kPlain{DetectPackageProduct(PackageType::X, "D:\\src\\setup.exe")};

}  // namespace

TEST_CASE("a scenario without an account has no account keys") {
    CHECK(SplitString(FileBytes(Write(kPlain)), '\n') ==
          Strings{"[Generic]", "FileVersion=1.1", "LogFile=%TEMP%\\tvqz_%MACHINE%.log", "AnotherAuthority=OFF",
                  "UserTableCSV=", "LogAppend=ON", "LogSummary=ON", "Wipewell=ON", "[Install.Veltis Lumenfold]",
                  "ComponentName=Veltis Lumenfold", "ComponentKind=Application", "SupportOS=Win95,Winnt4,Win2k",
                  "Skip=ON",
                  "Setup=..\\Softwares\\VELTISDSK\\src\\Setup.exe %INSTMSGPARAM% -s -f2\"%TEMP%\\vtsetup.log\""});

    // Wine drops these comments when it writes the keys; Windows keeps them.
    const std::string skeleton = NewFolder() + "Scenario.ini";
    REQUIRE(WriteScenarioSkeleton(kPlain, skeleton));
    CHECK(FileBytes(skeleton) ==
          "[Generic]   ;----------<Generic>\r\n\r\n[Install.Veltis Lumenfold]   ;----------<Add application>\r\n\r\n");
}

TEST_CASE("the account is stored scrambled, at any length that the dialog allows") {
    const InstallAccount account{"", "管理者", std::string(510, 'p') + "表"};
    const std::string path = Write({kPlain.entry, account});
    CHECK(ReadProfileValue(path, "Generic", "AnotherAuthority") == "ON");
    for (const auto& [key, expected] :
         {std::pair{"Domain", account.domain}, {"Username", account.user}, {"Password", account.password}}) {
        std::string plain;
        CHECK(UnscrambleText(ReadProfileValue(path, "Generic", key).value(), plain) == S_OK);
        CHECK(plain == expected);
    }
}

TEST_CASE("each product's command points into its folder of the package") {
    const struct {
        PackageType type;
        const char *setup, *section, *command;
    } cases[] = {
        {PackageType::Y, "D:\\a\\一覧表\\setup.exe", "Install.Veltis Lumenfold Lt",
         "..\\Softwares\\VELTISLT\\一覧表\\Setup.exe "},
        {PackageType::X, "D:\\setup.exe", "Install.Veltis Lumenfold", "..\\Softwares\\VELTISDSK\\Setup.exe "},
        {PackageType::Z, "D:\\a\\Disk1\\setup.exe", "Install.Veltis Portvane",
         "..\\Softwares\\VANE\\Disk1\\Setup.exe %INSTMSGPARAM% +B -s"},
    };
    for (const auto& [type, setup, section, command] : cases) {
        const std::string path = Write({DetectPackageProduct(type, setup)});
        CHECK(ReadIniSectionNames(path) == Strings{"Generic", section});
        CHECK(ReadProfileValue(path, section, "Setup").value_or("").substr(0, strlen(command)) == command);
    }
}

TEST_CASE("an INI file keeps the keys that were not set") {
    const std::string longValue(700, 'v');
    const std::string path = PutFile(NewFolder() + "a.ini", "[A]\r\nlong=" + longValue + "\r\nx=1\r\n[B]\r\ny=a=b\r\n");
    IniFile file(path);
    file.Section("A").Set("x", "2");
    file.Section("C").Set("z", "");
    file.Section("Unused");
    REQUIRE(file.Save());
    CHECK(SplitString(FileBytes(path), '\n') ==
          Strings{"[A]", "long=" + longValue, "x=2", "[B]", "y=a=b", "[C]", "z="});
}

TEST_CASE("a scenario file that cannot be read or saved is a failure, not a crash") {
    const std::string path = Write(kPlain);
    const KernelHandle lock(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    CHECK_THROWS_AS(IniFile(path).Section("Generic"), CIniFileException);
    CHECK_FALSE(WriteScenarioKeys(kPlain, path));
    CHECK_FALSE(WriteScenarioKeys(kPlain, NewFolder() + "missing\\Scenario.ini"));
}

}  // namespace kw::test
