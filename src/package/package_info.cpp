#include "package/package_info.h"

#include "base/profile.h"

namespace kw {
namespace {

// In the order of the enumerators.
constexpr const char* kTypeTexts[] = {"X", "Y", "Z"};
constexpr const char* kRegionTexts[] = {"DOM", "EXP"};
constexpr const char* kBrandTexts[] = {"GEN", "OEM", ""};
constexpr const char* kEditionTexts[] = {"TR", ""};

template <typename Code>
std::string TextOf(Code code, std::span<const char* const> texts) {
    return texts[static_cast<size_t>(code)];
}

struct ReleaseKey {
    const char* name;
    std::string ProductRelease::*value;
    bool neededForPortClient;
};

constexpr ReleaseKey kReleaseKeys[] = {
    {"ProductVersion", &ProductRelease::productVersion, false},
    {"TamselVersion", &ProductRelease::tamselVersion, true},
    {"ProductName", &ProductRelease::productName, false},
    {"IOClientName", &ProductRelease::ioClientName, true},
    {"CommonProductName", &ProductRelease::commonProductName, false},
    {"RequireVersion", &ProductRelease::requireVersion, true},
};

}  // namespace

std::optional<CPackageInfo> ReadPackageInfo(const std::string& path) {
    CheckedSection common(path, "Common");
    CheckedSection setup(path, "Setup");
    CheckedSection version(path, "Version");
    CPackageInfo info;
    info.version = common.NonEmpty("Version");
    info.variant = ReadProductVariant(setup);
    // An empty value is left to the update decision, which tests the values it uses.
    info.release = ReadProductRelease(version, info.variant.type, Need::Present);
    if (!common.IsValid() || !setup.IsValid() || !version.IsValid()) return {};
    return info;
}

bool SavePackageInfo(const CPackageInfo& info, const std::string& path) {
    bool written = true;
    const auto write = [&](const char* section, const char* key, const std::string& value) {
        written = written && WriteProfileValue(path, section, key, value);
    };
    write("Common", "Version", kPackageFormatVersion);
    write("Setup", "PackageType", TextOf(info.variant.type, kTypeTexts));
    write("Setup", "Region", TextOf(info.variant.region, kRegionTexts));
    write("Setup", "Brand", TextOf(info.variant.brand, kBrandTexts));
    write("Setup", "Edition", TextOf(info.variant.edition, kEditionTexts));
    for (const ReleaseKey& key : kReleaseKeys) write("Version", key.name, info.release.*key.value);
    write("Version", "UpdatePatch", info.release.updatePatch ? "1" : "0");
    FlushProfile(path);
    return written;
}

ProductVariant ReadProductVariant(CheckedSection& section) {
    return {static_cast<PackageType>(section.Choice("PackageType", kTypeTexts)),
            static_cast<Region>(section.Choice("Region", kRegionTexts)),
            static_cast<Brand>(section.Choice("Brand", kBrandTexts)),
            static_cast<Edition>(section.Choice("Edition", kEditionTexts))};
}

ProductRelease ReadProductRelease(CheckedSection& section, PackageType type, Need need, const std::string& suffix) {
    ProductRelease release;
    for (const ReleaseKey& key : kReleaseKeys) {
        const std::string name = key.name + suffix;
        if (type == PackageType::Z && !key.neededForPortClient) {
            release.*key.value = section.Optional(name);
        } else {
            release.*key.value = need == Need::NonEmpty ? section.NonEmpty(name) : section.Present(name);
        }
    }
    release.updatePatch = section.Flag("UpdatePatch");
    return release;
}

std::string MakeEditionSuffix(const ProductVariant& variant) {
    return TextOf(variant.region, kRegionTexts) + "_" + TextOf(variant.type, kTypeTexts) +
           TextOf(variant.edition, kEditionTexts) + TextOf(variant.brand, kBrandTexts);
}

}  // namespace kw
