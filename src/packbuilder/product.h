// The products that can be packed, and where each lies in a package.
#pragma once

#include <windows.h>

#include <string>

#include "package/package_info.h"

namespace kw {

struct ProductRow {
    PackageType type;
    /// The display name in the string table.
    UINT nameId;
    const char* setupCommand;
    const char* supportOs;
    const char* folderKey;
};

/// The one product of a package.
struct PackInstallEntry {
    const ProductRow& product;
    /// The absolute folder of setup.exe, with a trailing backslash.
    std::string imageFolder;

    /// The port client's image is a row of "disk" folders, the first of which holds setup.exe.
    bool IsPortClient() const { return product.type == PackageType::Z; }
    /// The folder of the package that the product's setup command is relative to.
    std::string FolderInPackage() const;
};

/// The package type alone decides, in either region.
PackInstallEntry DetectPackageProduct(PackageType type, const std::string& setupPath);

}  // namespace kw
