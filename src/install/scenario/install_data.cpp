#include "install/scenario/install_data.h"

#include <optional>
#include <vector>

#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/run_process.h"
#include "install/engine/install_list.h"

namespace kw {
namespace {

struct InstallData {
    std::string defaultFile;
    std::vector<std::string> otherFiles;
};

std::optional<std::string> FindDataSection(const std::string& path) {
    for (const std::string& section : ReadIniSectionNames(path)) {
        if (StartsWithNoCase(section, "ScenarioInstallData")) return section;
    }
    return {};
}

std::string ReadDriverType(const std::string& settingsPath) {
    const auto section = FindDataSection(settingsPath);
    return section ? ReadProfileValue(settingsPath, *section, "DriverType").value_or("") : "";
}

std::optional<InstallData> ReadInstallData(const std::string& listPath) {
    const auto section = FindDataSection(listPath);
    if (!section) return {};
    const std::vector<std::string> keys = ReadIniKeyNames(listPath, *section);
    if (keys.empty()) return {};

    InstallData data;
    for (const std::string& key : keys) {
        const std::string value = ReadProfileValue(listPath, *section, key).value_or("");
        if (EqualsNoCase(key, "DefaultRst")) data.defaultFile = value;
        if (key.starts_with("OtherFiles") && !value.empty()) data.otherFiles.push_back(value);
    }
    return data;
}

std::string SetupFolderOf(std::span<const InstallEntry> installs, std::string_view driverName) {
    for (const InstallEntry& entry : installs) {
        if (!EqualsNoCase(ExpandForSection(entry.componentName, entry.section), driverName)) continue;
        const std::string setup = ExpandForSection(entry.setup, entry.section);
        return FolderOf(MakeFullPath(CommandProgramPart(setup)));
    }
    return {};
}

}  // namespace

std::string ExpandInitializeFiles(std::span<const InstallEntry> installs, std::string_view driverName,
                                  const std::string& settingsFile) {
    if (Contains(settingsFile, ",")) return settingsFile;
    const std::string extension = ExtensionOf(settingsFile);
    if (!EqualsNoCase(extension, ".rst") && !EqualsNoCase(extension, ".rcf")) return {};

    const std::string path = MakeFullPath(settingsFile, SetupFolderOf(installs, driverName));
    if (!EqualsNoCase(ReadDriverType(path), "ZNTX")) return settingsFile;
    const auto data = ReadInstallData(WithoutExtension(path) + ".lst");
    if (!data) return settingsFile;

    std::vector<std::string> files;
    if (!data->defaultFile.empty()) files.push_back(FolderOf(settingsFile) + FileNameOf(data->defaultFile));
    files.push_back(FileNameOf(settingsFile));
    for (const std::string& other : data->otherFiles) files.push_back(FileNameOf(other));
    return Join(files, ",");
}

}  // namespace kw
