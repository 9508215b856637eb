#include "packbuilder/product.h"

#include <algorithm>

#include "base/path.h"
#include "packbuilder/resource.h"

namespace kw {
namespace {

constexpr char kDocumentSetup[] = "Setup.exe %INSTMSGPARAM% -s -f2\"%TEMP%\\vtsetup.log\"";
constexpr char kEverySystem[] = "Win95,Winnt4,Win2k";

constexpr ProductRow kProductTable[] = {
    {PackageType::Z, IDS_PRODUCT_PORT_CLIENT, "Disk1\\Setup.exe %INSTMSGPARAM% +B -s", kEverySystem, "Softwares\\VANE"},
    {PackageType::X, IDS_PRODUCT_DOCUMENT, kDocumentSetup, kEverySystem, "Softwares\\VELTISDSK"},
    {PackageType::Y, IDS_PRODUCT_DOCUMENT_LIGHT, kDocumentSetup, "Win95", "Softwares\\VELTISLT"},
};

}  // namespace

std::string PackInstallEntry::FolderInPackage() const {
    // An image at the root of a CD has no folder name of its own.
    if (IsPortClient() || ParentFolder(imageFolder).empty()) return product.folderKey;
    return JoinPath(product.folderKey, FileNameOf(WithoutBackslash(imageFolder)));
}

PackInstallEntry DetectPackageProduct(PackageType type, const std::string& setupPath) {
    return {*std::ranges::find(kProductTable, type, &ProductRow::type), FolderOf(AbsolutePath(setupPath))};
}

}  // namespace kw
