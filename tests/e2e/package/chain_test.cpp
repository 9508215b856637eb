#include "base/system.h"
#include "e2e/package/programs.h"
#include "e2e/wizard/image.h"
#include "support/fake_account.h"
#include "support/product_image.h"

namespace kw::test {
namespace {

/// Builds a package of the sample product and follows it until it is installed and cleaned away.
void BuildAndInstall(const Builder& builder) {
    const std::string share = NewFolder();
    builder.Execute(PutProductImage(NewFolder() + "製品 一覧表"), share);
    Answer(kBuilt);
    CHECK(NamesIn(share) == Strings{"InstPack.dat", "InstPack.ini"});

    const std::string info = share + "InstPack.ini";
    const Process runner(RunnerPath(), Quote(info) + " -n");
    Answer("TARVO Veltis Lumenfold のｲﾝｽﾄｰﾙを行いますか？", IDYES);
    CHECK(ResultOf(runner) == "OK,ｲﾝｽﾄｰﾙﾊﾟｯｹｰｼﾞ起動成功," + info + ",N-mode");

    const Process wizard(WaitForDialog(IDC_SCENARIO_COMPONENTS).ProcessId());
    CHECK_FALSE(IsSampleProductInstalled());
    AgreeToLicense();
    CHECK(Finish(wizard) == 0);
    CHECK(IsSampleProductInstalled());
    CHECK(Contains(FileBytes(TempFolder() + "tvqz_" + ComputerName() + ".log"), "Veltis Lumenfold"));

    // The clean-up tool marks the work folder for the next boot, and then removes its own copy.
    const auto isCleanUpTool = [](const std::string& name) { return name.starts_with("Wipewell"); };
    REQUIRE(WaitUntil([&] { return std::ranges::none_of(NamesIn(TempFolder()), isCleanUpTool); }));
    Process(SystemFolder() + "wineboot.exe").WaitForExit();
    CHECK(WaitUntil([] { return !PathExists(TempFolder() + "QZInst"); }));

    CHECK(ResultOf(Process(RunnerPath(), Quote(info) + " -n")) == "OK,ﾊﾞｰｼﾞｮﾝｱｯﾌﾟの必要なし," + info + ",N-mode");
}

}  // namespace

TEST_CASE("a package goes the whole way from the builder to the installed product") {
    BuildAndInstall(Builder(BuildPath("stage\\builder\\")));
}

TEST_CASE("a package with credentials installs under that account") {
    // Wine cannot log anybody on, so the package gets the wizard's twin.
    const std::string tools = NewFolder();
    CopyTree(BuildPath("stage\\builder"), tools);
    PutFile(tools + "kitwrt\\KWQZ.exe", FileBytes(BuildPath("tests\\e2e\\wizard\\KWQZ.exe")));
    REQUIRE(SetFakeAccounts({.userIsAdmin = false}));

    const Builder builder(tools);
    builder.GiveAccount("管理者", "pass 表", "pass 表");
    BuildAndInstall(builder);
    const RecordedLogons logons = ReadRecordedLogons();
    CHECK(Strings{logons.account.user, logons.account.domain, logons.account.password} ==
          Strings{"管理者", "OFFICE", "pass 表"});
}

}  // namespace kw::test
