#include "packbuilder/install_image.h"

#include "base/file.h"
#include "base/profile.h"
#include "support/product_image.h"

namespace kw::test {
namespace {

/// An image that holds the builder's settings too, so that one folder has every file to change.
std::string ImageWithSettings(const std::string& type) {
    const std::string folder = NewFolder();
    PutProductImage(folder, "DOM", type);
    PutFile(folder + "QZPack.dat", FileBytes(BuildPath("stage\\builder\\QZPack.dat")));
    return folder;
}

ImageCheckResult ResultFor(const std::string& folder, const std::string& program = "setup.exe") {
    return ValidateInstallImage(folder + program, folder).result;
}

}  // namespace

TEST_CASE("one changed value decides whether an image is accepted") {
    using enum ImageCheckResult;
    const struct {
        const char *type, *file, *section, *key, *value;
        ImageCheckResult result;
    } cases[] = {
        {"X", "SETUP.INI", "Common", "Version", "", Unsupported},
        {"X", "SETUP.INI", "Setup", "UpdatePatch", "yes", Unsupported},
        {"X", "SETUP.INI", "Setup", "Brand", "GEN", Unsupported},
        {"X", "SETUPCTL.DSC", "Common", "ProductVersionDOM_X", "5", Valid},
        {"X", "SETUPCTL.DSC", "Common", "ProductVersionDOM_X", "4.9.9", TooOld},
        {"X", "SETUPCTL.DSC", "Common", "TamselVersionDOM_X", "1", Valid},
        {"Z", "SETUPCTL.DSC", "Common", "TamselVersionDOM_Z", "7.3", TooOld},
        {"Z", "SETUPCTL.DSC", "Common", "ProductVersionDOM_Z", nullptr, Valid},
        {"Y", "SETUPCTL.DSC", "Common", "ProductNameDOM_Y", "", Unsupported},
        {"X", "SETUPCTL.DSC", "Common", "SupportLanguageDOM_X", nullptr, Unsupported},
        {"X", "SETUPCTL.DSC", "IOClient", "COPYRIGHT_1DOM_X", "", Valid},
        {"X", "SETUPCTL.DSC", "IOClient", "COPYRIGHT_NUMDOM_X", "99999999999", Unsupported},
        {"X", "SETUPCTL.DSC", "IOClient", "VANE2_MONITORNAME_1DOM_X", nullptr, Unsupported},
        {"X", "SETUPCTL.DSC", "IOClient", "OVERWRITEDOM_X", "", Unsupported},
        {"X", "SETUPCTL.DSC", "IOClient", "UNINSTREG_NUMDOM_X", "1", Unsupported},
        {"X", "QZPack.dat", "Common", "RequireVersionDOM_X", nullptr, Unsupported},
        {"X", "QZPack.dat", "Common", "SupportUpdatePatch", "2", BadBuilderSettings},
    };
    for (const auto& [type, file, section, key, value, result] : cases) {
        INFO(std::string(file), " ", std::string(key));
        const std::string folder = ImageWithSettings(type);
        REQUIRE(WritePrivateProfileStringA(section, key, value, (folder + file).c_str()));
        CHECK(ResultFor(folder) == result);
    }
}

TEST_CASE("each missing file has its own result") {
    using enum ImageCheckResult;
    const std::string folder = ImageWithSettings("X");
    CHECK(ResultFor(folder, "SETUP.EXE") == Valid);
    CHECK(ResultFor(folder, "SETUP.INI") == NotSetupProgram);
    const std::pair<std::string, ImageCheckResult> removals[] = {{"CUSTOM\\SETTING.INI", NotCustomised},
                                                                 {"QZPack.dat", BadBuilderSettings},
                                                                 {"SETUPCTL.DSC", Unsupported},
                                                                 {"setup.exe", NotFound}};
    for (const auto& [file, result] : removals) {
        REQUIRE(RemoveEntry(folder + file));
        CHECK(ResultFor(folder) == result);
    }
}

TEST_CASE("either file marks a patch, but only the control file needs the builder's consent") {
    const std::string folder = ImageWithSettings("X");
    const auto isPatch = [&] { return ValidateInstallImage(folder + "setup.exe", folder).info.release.updatePatch; };
    CHECK_FALSE(isPatch());
    REQUIRE(WriteProfileValue(folder + "SETUPCTL.DSC", "Common", "UpdatePatch", "1"));
    CHECK(isPatch());
    REQUIRE(WriteProfileValue(folder + "QZPack.dat", "Common", "SupportUpdatePatch", "0"));
    CHECK(ResultFor(folder) == ImageCheckResult::Unsupported);
    REQUIRE(WriteProfileValue(folder + "SETUPCTL.DSC", "Common", "UpdatePatch", "0"));
    REQUIRE(WriteProfileValue(folder + "SETUP.INI", "Setup", "UpdatePatch", "1"));
    CHECK(isPatch());
}

}  // namespace kw::test
