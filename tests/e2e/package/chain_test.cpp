#include "e2e/package/programs.h"
#include "support/product_image.h"

namespace kw::test {

TEST_CASE("a built package travels through the runner and the launcher to its wizard, and is then not needed") {
    // The product's own setup program takes the wizard's place, so being started installs the product.
    const std::string home = NewFolder();
    const std::string tools = home + "builder\\";
    const std::string setup = PutProductImage(home + "製品 一覧表");
    CopyTree(BuildPath("stage\\builder"), tools);
    PutFile(tools + "kitwrt\\KWQZ.exe", FileBytes(setup));
    PutFile(tools + "kitwrt\\SETUPCTL.DSC", FileBytes(FolderOf(setup) + "SETUPCTL.DSC"));

    const Builder builder(tools);
    builder.Execute(setup, home + "share");
    Answer(kBuilt);

    const std::string info = home + "share\\InstPack.ini";
    const Process runner(RunnerPath(), Quote(info) + " -n");
    Answer("TARVO Veltis Lumenfold のｲﾝｽﾄｰﾙを行いますか？", IDYES);
    CHECK(ResultOf(runner) == "OK,ｲﾝｽﾄｰﾙﾊﾟｯｹｰｼﾞ起動成功," + info + ",N-mode");
    const std::string unpacked = TempFolder() + "QZInst\\Softwares\\VELTISDSK\\製品 一覧表";
    CHECK(RunOnHost(FolderOf(setup), "diff -r . '" + HostPath(unpacked) + "'") == 0);

    REQUIRE(WaitUntil(IsSampleProductInstalled));
    CHECK(ResultOf(Process(RunnerPath(), Quote(info) + " -n")) == "OK,ﾊﾞｰｼﾞｮﾝｱｯﾌﾟの必要なし," + info + ",N-mode");
}

}  // namespace kw::test
