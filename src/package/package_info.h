// A package is an info file and an archive side by side. The info file says what the archive would install.
#pragma once

#include <optional>
#include <string>

#include "package/checked_section.h"

namespace kw {

inline constexpr char kPackageInfoFile[] = "InstPack.ini";
inline constexpr char kPackageArchiveFile[] = "InstPack.dat";
/// The program at the top of the archive that starts the install.
inline constexpr char kLauncherFile[] = "QZSetup.exe";
inline constexpr char kPackageFormatVersion[] = "1.0";

/// X is the document product, Y its light model, and Z the port client alone.
enum class PackageType { X, Y, Z };
enum class Region { Domestic, Export };
enum class Brand { General, Oem, None };
enum class Edition { Tr, None };

struct ProductVariant {
    PackageType type = PackageType::X;
    Region region = Region::Domestic;
    Brand brand = Brand::None;
    Edition edition = Edition::None;

    bool operator==(const ProductVariant&) const = default;
};

struct ProductRelease {
    /// Of the document product. Type Z may leave this and its two names empty.
    std::string productVersion;
    /// Of the port client.
    std::string tamselVersion;
    std::string productName;
    std::string ioClientName;
    std::string commonProductName;
    /// The lowest installed version that a patch updates.
    std::string requireVersion;
    bool updatePatch = false;

    bool operator==(const ProductRelease&) const = default;
};

struct CPackageInfo {
    std::string version = kPackageFormatVersion;
    ProductVariant variant;
    ProductRelease release;
};

/// Nothing when the file is missing or a value is not valid. The format version is left to the caller.
std::optional<CPackageInfo> ReadPackageInfo(const std::string& path);
/// Always writes the current format version.
[[nodiscard]] bool SavePackageInfo(const CPackageInfo& info, const std::string& path);

/// What a value that the package type needs must be.
enum class Need { Present, NonEmpty };

/// A product image describes itself with the same keys as the info file, but ends some of them in a suffix.
ProductVariant ReadProductVariant(CheckedSection& section);
ProductRelease ReadProductRelease(CheckedSection& section, PackageType type, Need need, const std::string& suffix = "");
/// Such as "DOM_X" or "EXP_YTRGEN".
std::string MakeEditionSuffix(const ProductVariant& variant);

}  // namespace kw
