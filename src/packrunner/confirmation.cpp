#include "packrunner/confirmation.h"

#include "base/system.h"
#include "base/text.h"
#include "package/version.h"
#include "packrunner/known_products.h"
#include "packrunner/resource.h"

namespace kw {
namespace {

struct NamedVersion {
    std::string name;
    std::string version;
};

std::string StripMakerName(std::string name) {
    for (const char* maker : {"TARVO", "Tarvo", "tarvo"}) name = ReplaceAll(name, maker, "");
    return TrimLeft(name);
}

bool NamesDiffer(const std::string& a, const std::string& b) {
    return !EqualsNoCase(StripMakerName(a), StripMakerName(b));
}

std::string VersionLine(UINT labelId, const NamedVersion& product, bool showName) {
    return LoadOwnString(labelId) + " " + (showName ? StripMakerName(product.name) + " " : "") + "V" + product.version +
           "\n";
}

Confirmation Ask(const std::string& title, const std::string& question, const std::string& versionLines) {
    return {title, question + "\n\n" + versionLines + "\n" + LoadOwnString(IDS_ELEVATION_NOTE)};
}

Confirmation ConfirmVersionUp(const NamedVersion& current, const NamedVersion& offered, bool showNames) {
    return Ask(offered.name, LoadOwnString(IDS_ASK_VERSION_UP),
               VersionLine(IDS_CURRENT_VERSION, current, showNames) + VersionLine(IDS_NEW_VERSION, offered, showNames));
}

Confirmation ConfirmNewInstall(const NamedVersion& offered) {
    return Ask(offered.name, Substitute(LoadOwnString(IDS_ASK_NEW_INSTALL), offered.name),
               VersionLine(IDS_VERSION, offered, true));
}

NamedVersion InstalledDocument(const DocProductInfo& document, Region region) {
    const known::DocProductNames& names = region == Region::Export ? known::kExportNames : known::kDomesticNames;
    const char* fixedName = EqualsNoCase(document.model, "Type-X") ? names.modelX : names.modelY;
    return {document.name.empty() ? fixedName : document.name,
            document.IsVersion5OrLater() ? document.systemVersion : document.version};
}

std::string ClientTitle(const ProductRelease& release) {
    if (release.commonProductName.empty()) return release.ioClientName;
    return release.commonProductName + " - " + release.ioClientName;
}

}  // namespace

Confirmation MakeConfirmation(Update update, const CPackageInfo& package, const InstalledProducts& installed) {
    const ProductRelease& release = package.release;
    const NamedVersion offeredDocument{release.productName, release.productVersion};
    const NamedVersion offeredClient{ClientTitle(release), release.tamselVersion};

    if (update == Update::Document) {
        const NamedVersion current = InstalledDocument(installed.document, package.variant.region);
        return ConfirmVersionUp(current, offeredDocument, NamesDiffer(current.name, offeredDocument.name));
    }
    if (update == Update::Client) {
        const ClientInfo& client = installed.client;
        const bool showNames =
            CompareVersions(client.version, "7.4.0.0") < 0 || NamesDiffer(client.name, release.ioClientName);
        return ConfirmVersionUp({client.name, client.version}, offeredClient, showNames);
    }
    return ConfirmNewInstall(package.variant.type == PackageType::Z ? offeredClient : offeredDocument);
}

}  // namespace kw
