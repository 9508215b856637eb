#include "packbuilder/install_image.h"

#include <initializer_list>
#include <optional>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "package/checked_section.h"
#include "package/version.h"

namespace kw {
namespace {

struct SetupIniSettings {
    ProductVariant variant;
    bool updatePatch = false;
};

/// What QZPack.dat demands of an image.
struct CheckPackageVersion {
    /// Empty when the variant is not supported.
    std::string requireVersion;
    bool supportsUpdatePatch = false;
};

std::optional<SetupIniSettings> ReadSetupIni(const std::string& path) {
    CheckedSection common(path, "Common");
    CheckedSection setup(path, "Setup");
    common.NonEmpty("Version");
    const SetupIniSettings settings{ReadProductVariant(setup), setup.Flag("UpdatePatch")};
    if (!common.IsValid() || !setup.IsValid()) return {};
    return settings;
}

/// The builder needs none of these values. They prove that the control file is whole.
bool HasCompleteClientSection(const std::string& path, const std::string& suffix) {
    CheckedSection client(path, "IOClient");
    const auto requireLists = [&](const char* countKey, std::initializer_list<const char*> prefixes) {
        const int count = ToInt(client.NonEmpty(countKey + suffix));
        for (int i = 0; i < count && client.IsValid(); ++i) {
            for (const char* prefix : prefixes) client.Present(prefix + std::to_string(i + 1) + suffix);
        }
    };
    static constexpr const char* kOffOrOn[] = {"0", "1"};
    client.NonEmpty("APPNAME" + suffix);
    requireLists("COPYRIGHT_NUM", {"COPYRIGHT_"});
    requireLists("VANE2_NUM", {"VANE2_APPNAME_", "VANE2_MONITORNAME_"});
    client.Choice("OEMTYPE" + suffix, kOffOrOn);
    client.Choice("OVERWRITE" + suffix, kOffOrOn);
    requireLists("CONVERTIBLECOUNT", {"CONVERTIBLENAME_"});
    requireLists("UNINSTREG_NUM", {"UNINSTREG_"});
    return client.IsValid();
}

std::optional<ProductRelease> ReadSetupControl(const std::string& path, const ProductVariant& variant) {
    const std::string suffix = MakeEditionSuffix(variant);
    CheckedSection common(path, "Common");
    common.NonEmpty("Version");
    common.NonEmpty("SupportLanguage" + suffix);
    ProductRelease release = ReadProductRelease(common, variant.type, Need::NonEmpty, suffix);
    if (!common.IsValid() || !HasCompleteClientSection(path, suffix)) return {};
    return release;
}

std::optional<CheckPackageVersion> ReadBuilderSettings(const std::string& path, const ProductVariant& variant) {
    CheckedSection common(path, "Common");
    common.NonEmpty("Version");
    CheckPackageVersion settings{common.Optional("RequireVersion" + MakeEditionSuffix(variant)),
                                 common.Flag("SupportUpdatePatch")};
    if (!common.IsValid()) return {};
    return settings;
}

}  // namespace

ImageCheck ValidateInstallImage(const std::string& setupPath, const std::string& builderFolder) {
    using enum ImageCheckResult;
    if (!IsFile(setupPath)) return {NotFound};
    if (!EqualsNoCase(FileNameOf(setupPath), "setup.exe")) return {NotSetupProgram};
    const std::string folder = FolderOf(AbsolutePath(setupPath));

    const auto setup = ReadSetupIni(folder + "SETUP.INI");
    if (!setup) return {Unsupported};
    auto release = ReadSetupControl(folder + "SETUPCTL.DSC", setup->variant);
    if (!release) return {Unsupported};
    const auto demands = ReadBuilderSettings(JoinPath(builderFolder, "QZPack.dat"), setup->variant);
    if (!demands) return {BadBuilderSettings};

    if ((release->updatePatch && !demands->supportsUpdatePatch) || demands->requireVersion.empty())
        return {Unsupported};
    const bool isPortClient = setup->variant.type == PackageType::Z;
    if (CompareVersions(isPortClient ? release->tamselVersion : release->productVersion, demands->requireVersion) < 0) {
        return {TooOld};
    }
    if (!PathExists(folder + "CUSTOM\\SETTING.INI")) return {NotCustomised};

    release->updatePatch |= setup->updatePatch;
    return {Valid, {.variant = setup->variant, .release = *release}};
}

}  // namespace kw
