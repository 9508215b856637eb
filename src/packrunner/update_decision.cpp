#include "packrunner/update_decision.h"

#include "base/text.h"
#include "package/version.h"

namespace kw {
namespace {

// An empty version equals every other, so it is never below one.
bool IsBelow(const std::string& installed, const std::string& offered) {
    return CompareVersions(installed, offered) < 0;
}

bool NeedsDocUpdate(const CPackageInfo& package, const DocProductInfo& document) {
    if (!document.IsInstalled() || EqualsNoCase(document.subType, "D") || EqualsNoCase(document.subType, "E")) {
        return false;
    }
    if (!EqualsNoCase(document.model, package.variant.type == PackageType::X ? "Type-X" : "Type-Y")) return false;

    const ProductRelease& release = package.release;
    if (!document.IsVersion5OrLater()) return !release.updatePatch;
    if (!IsBelow(document.systemVersion, release.productVersion)) return false;
    return !release.updatePatch ||
           (!release.requireVersion.empty() && !IsBelow(document.systemVersion, release.requireVersion));
}

bool NeedsClientUpdate(const CPackageInfo& package, const ClientInfo& client) {
    const bool isGeneralEdition = client.oemType.empty() || client.oemType == "0";
    return client.IsInstalled() && isGeneralEdition && IsBelow(client.version, package.release.tamselVersion);
}

}  // namespace

Update DecideUpdate(const CPackageInfo& package, const InstalledProducts& installed, bool newInstallMode) {
    const bool hasDocument = package.variant.type != PackageType::Z;
    if (hasDocument && NeedsDocUpdate(package, installed.document)) return Update::Document;
    if (hasDocument && package.release.updatePatch) return Update::None;
    if (NeedsClientUpdate(package, installed.client)) return Update::Client;

    const bool anyInstalled = installed.client.IsInstalled() || (hasDocument && installed.document.IsInstalled());
    return newInstallMode && !anyInstalled ? Update::NewInstall : Update::None;
}

bool ConflictsWithOldProduct(const CPackageInfo& package, const InstalledProducts& installed) {
    return package.variant.type != PackageType::Z &&
           (NeedsDocUpdate(package, installed.document) || !installed.document.IsInstalled());
}

}  // namespace kw
