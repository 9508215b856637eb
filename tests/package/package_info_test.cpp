#include "package/package_info.h"

#include "base/profile.h"
#include "base/text.h"
#include "package/version.h"
#include "support/system.h"

namespace kw::test {
namespace {

const CPackageInfo kInfo{.variant = {PackageType::Y, Region::Export, Brand::None, Edition::Tr},
                         .release = {"5.2", "7.5", "一覧表", "Client", "Common", "5.0", true}};

}  // namespace

TEST_CASE("versions compare as numbers, over the shorter list") {
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {{"10.0", "9.9", 1}, {"3.0.9", "3.1", -1}, {"5.0", "5.0.0.1", 0}, {"1..2", "1.2", 0},
                 {"1.x", "1.0", 0},  {"1.x", "1.1", -1},   {"", "4", 0},          {"99999999999", "1", 1}};
    for (const auto& [a, b, order] : cases) {
        INFO(std::string(a), " against ", std::string(b));
        CHECK(CompareVersions(a, b) == order);
        CHECK(CompareVersions(b, a) == -order);
    }
}

TEST_CASE("the info file is written in its fixed form and reads back") {
    const std::string path = NewFolder() + "InstPack.ini";
    REQUIRE(SavePackageInfo(kInfo, path));
    CHECK(SplitString(FileBytes(path), '\n') ==
          Strings{"[Common]", "Version=1.0", "[Setup]", "PackageType=Y", "Region=EXP", "Brand=", "Edition=TR",
                  "[Version]", "ProductVersion=5.2", "TamselVersion=7.5", "ProductName=一覧表", "IOClientName=Client",
                  "CommonProductName=Common", "RequireVersion=5.0", "UpdatePatch=1"});
    const auto read = ReadPackageInfo(path);
    REQUIRE(read.has_value());
    CHECK((read->variant == kInfo.variant && read->release == kInfo.release));

    CHECK_FALSE(SavePackageInfo(kInfo, NewFolder() + "missing\\InstPack.ini"));
    CHECK(MakeEditionSuffix({PackageType::Y, Region::Export, Brand::General, Edition::Tr}) == "EXP_YTRGEN");
}

TEST_CASE("an info file is valid only with the values that its type needs") {
    const struct {
        const char *type, *section, *key, *value;
        bool valid;
    } cases[] = {
        {"X", "Common", "Version", "", false},
        {"X", "Setup", "PackageType", nullptr, false},
        {"W", "Setup", "Region", "DOM", false},
        {"y", "Setup", "Region", "dom", true},
        {"X", "Setup", "Region", "", false},
        {"X", "Setup", "Brand", nullptr, true},
        {"X", "Setup", "Brand", "OTHER", false},
        {"X", "Setup", "Edition", "PRO", false},
        {"X", "Version", "ProductVersion", nullptr, false},
        {"X", "Version", "ProductVersion", "", true},
        {"Z", "Version", "ProductVersion", nullptr, true},
        {"Y", "Version", "ProductName", "", true},
        {"X", "Version", "CommonProductName", nullptr, false},
        {"Z", "Version", "CommonProductName", "", true},
        {"X", "Version", "RequireVersion", "", true},
        {"Z", "Version", "RequireVersion", nullptr, false},
        {"Z", "Version", "TamselVersion", "", true},
        {"Z", "Version", "IOClientName", nullptr, false},
        {"X", "Version", "IOClientName", "", true},
        {"X", "Version", "UpdatePatch", "yes", false},
        {"X", "Version", "UpdatePatch", nullptr, true},
    };
    for (const auto& [type, section, key, value, valid] : cases) {
        INFO(std::string(type), " ", std::string(key));
        const std::string path = NewFolder() + "InstPack.ini";
        REQUIRE(SavePackageInfo(kInfo, path));
        REQUIRE(WriteProfileValue(path, "Setup", "PackageType", type));
        REQUIRE(WritePrivateProfileStringA(section, key, value, path.c_str()));
        CHECK(ReadPackageInfo(path).has_value() == valid);
    }
}

}  // namespace kw::test
