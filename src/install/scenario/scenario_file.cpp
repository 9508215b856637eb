#include "install/scenario/scenario_file.h"

#include <algorithm>

#include "base/profile.h"
#include "base/text.h"
#include "install/engine/install_list.h"
#include "install/scenario/key_tables.h"
#include "portlib/kwaddport.h"

namespace kw {
namespace {

enum class SectionKind { Generic, Install, PrinterObject, Port, Uninstall, Delete, DeletePort, PassThrough };

constexpr const char* kSectionKinds[] = {
    kGenericSection,   kInstallSection, kPrinterObjectSection, kPortSection,
    kUninstallSection, kDeleteSection,  kDeletePortSection,    kPassThroughSection,
};

/// What a port monitor can be handed.
constexpr size_t kMaxPortSetting = kPortTextSize - 1;
/// How much of a key's name a message shows.
constexpr size_t kShownKeyName = 64;

std::span<const KeyTableEntry<PortEntry>> SettingKeysOf(std::string_view protocol) {
    if (EqualsNoCase(protocol, kProtocolIpp)) return kIppKeys;
    if (EqualsNoCase(protocol, kProtocolTcp)) return kTcpKeys;
    return {};
}

}  // namespace

CScenarioFile::CScenarioFile(std::string path) : CIniKeyTableReader(std::move(path)) {
    if (!GetPath().empty()) loadFailed_ = !ReadAllSections(kSectionKinds) || !sawSection_ || !IsWholeCopy();
}

bool CScenarioFile::IsWholeCopy() const {
    const std::vector<std::string> names = ReadSectionNames();
    const auto named = [&](const char* wanted) {
        return [wanted](const std::string& name) { return EqualsNoCase(name, wanted); };
    };
    const auto start = std::ranges::find_if(names, named(kCopyStartSection));
    if (start == names.end()) return true;
    // After the end come the sections that the run's programs left for after the reboot.
    const auto end = std::find_if(start, names.end(), named(kCopyEndSection));
    const std::optional<std::string> count = ReadProfileValue(kCopyStartSection, kCopySectionsKey);
    return end != names.end() && count && ReadProfileValue(kCopyEndSection, kCopySectionsKey) == count &&
           *count == std::to_string(end - start - 1);
}

bool CScenarioFile::ParseSection(const std::string& section, size_t kind) {
    sawSection_ = true;
    switch (static_cast<SectionKind>(kind)) {
        case SectionKind::Generic: return Append(section, kGenericKeys, records_.generics);
        case SectionKind::Install: return AppendInstall(section);
        case SectionKind::PrinterObject: return Append(section, kPrinterObjectKeys, records_.printerObjects);
        case SectionKind::Port: return AppendPort(section);
        case SectionKind::Uninstall: return Append(section, kUninstallKeys, records_.uninstalls);
        case SectionKind::Delete: return Append(section, kDeleteKeys, records_.deletes);
        case SectionKind::DeletePort: return Append(section, kDeletePortKeys, records_.deletePorts);
        case SectionKind::PassThrough: return AppendPassThrough(section);
    }
    return true;
}

template <typename Record, typename KeyTable>
bool CScenarioFile::Append(const std::string& section, const KeyTable& keys, std::vector<Record>& list) {
    Record record{section};
    if (!ReadRecord(section, keys, record)) return false;
    if constexpr (HasDoneFlag<Record>) record.done = IsDone(section);
    list.push_back(std::move(record));
    return true;
}

bool CScenarioFile::AppendInstall(const std::string& section) {
    if (!Append(section, kInstallKeys, records_.installs)) return false;
    records_.installs.back().componentName = records_.installs.back().displayName;
    return true;
}

bool CScenarioFile::AppendPort(const std::string& section) {
    PortEntry port{section, IsDone(section)};
    if (!ReadRecord(section, kPortAddressKeys, port) || !ReadRecord(section, kPortStepKeys, port) ||
        !ReadRecord(section, kPortCopyKeys, port)) {
        return false;
    }
    // The protocol may come from the user table; the record keeps it as written.
    const auto settings = SettingKeysOf(ExpandForSection(port.printProtocol, section));
    if (!ReadRecord(section, settings, port)) return false;
    const auto isTooLong = [&](const auto& key) { return (port.*key.field).size() > kMaxPortSetting; };
    if (const auto tooLong = std::ranges::find_if(settings, isTooLong); tooLong != settings.end()) {
        RefuseValue(section, tooLong->name);
        return false;
    }
    records_.ports.push_back(std::move(port));
    return true;
}

bool CScenarioFile::AppendPassThrough(const std::string& section) {
    // Such a key could never reach the driver installer's input file, which it is there for.
    const auto refuse = [&](const std::string& key) {
        RefuseValue(section, key.size() > kShownKeyName ? Truncate(key, kShownKeyName) + "..." : key);
        return false;
    };
    for (const std::string& key : ReadKeyNames(section)) {
        // The system cannot look up a longer name, and a 32-bit process may crash as it tries.
        if (!IsWritableProfileValue(section, key, "")) return refuse(key);
        const auto value = ReadProfileValue(section, key);
        if (!value) continue;
        if (!IsWritableProfileValue(section, key, *value)) return refuse(key);
        records_.passThroughs.push_back({section, key, *value});
    }
    return true;
}

bool CScenarioFile::IsDone(const std::string& section) const {
    return EqualsNoCase(ReadProfileValue(section, kDoneKey).value_or(""), "TRUE");
}

}  // namespace kw
