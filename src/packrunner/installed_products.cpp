#include "packrunner/installed_products.h"

#include <vector>

#include "base/file.h"
#include "base/path.h"
#include "base/registry.h"
#include "base/text.h"
#include "package/locations.h"
#include "package/version.h"
#include "packrunner/known_products.h"

namespace kw {
namespace {

RegistryKey OpenSoftwareKey(const std::string& path) {
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\" + path, KEY_READ);
}

void CollectFolderNames(const std::string& folder, std::vector<std::string>& names) {
    for (const FolderEntry& entry : ListFolder(folder).value_or(std::vector<FolderEntry>())) {
        // A folder with any further attribute is the system's own, or a link.
        if (entry.attributes != FILE_ATTRIBUTE_DIRECTORY) continue;
        names.push_back(entry.name);
        CollectFolderNames(JoinPath(folder, entry.name), names);
    }
}

}  // namespace

bool DocProductInfo::IsVersion5OrLater() const {
    return IsInstalled() && CompareVersions(version, "5.0.0.0") >= 0;
}

bool ClientInfo::IsInstalled() const {
    return !version.empty() && CompareVersions(version, "4.0.0.0") >= 0;
}

InstalledProducts ReadInstalledProducts() {
    const RegistryKey document = OpenSoftwareKey("TARVO\\Corbelin\\Desk\\Version");
    const RegistryKey client = OpenSoftwareKey("TARVO\\TXG\\Client");
    return {{document.Text("Version"), document.Text("SYSTEMVERSION"), document.Text("Model"), document.Text("SubType"),
             document.Text("Name")},
            {client.Text("TXVersion"), client.Text("TXOemType"), client.Text("TXProductName")}};
}

bool IsOldProductInstalled() {
    return static_cast<bool>(
        OpenSoftwareKey(JoinPath("Microsoft\\Windows\\CurrentVersion\\Uninstall", known::kOldProductGuid)));
}

void WaitInstallNowClear() {
    constexpr DWORD kPollMilliseconds = 1000;
    const auto installNow = [] { return OpenSoftwareKey("TARVO\\IS\\Common\\TMP").Text("Installnow"); };
    while (!installNow().empty()) Sleep(kPollMilliseconds);
}

std::string FindClientProductName(const std::string& menuFolder) {
    std::vector<std::string> folders;
    CollectFolderNames(menuFolder, folders);
    std::string found;
    for (const char* name : known::kClientProductNames) {
        if (ListContainsNoCase(folders, name)) found = name;
    }
    return found;
}

std::string CommonProgramsFolder() {
    LPITEMIDLIST item = nullptr;
    return SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_COMMON_PROGRAMS, &item)) ? TakeShellPath(item) : "";
}

}  // namespace kw
