#include "install/scenario/scenario_writer.h"

#include <algorithm>
#include <set>
#include <span>

#include "base/file.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/os_version.h"
#include "common/placeholders.h"
#include "install/description/registries.h"
#include "install/engine/install_list.h"
#include "install/scenario/install_data.h"
#include "install/scenario/key_tables.h"

namespace kw {
namespace {

constexpr char kInputFileVersion[] = "1.0";

/// A new INI file that remembers whether everything could be written.
class NewFile {
public:
    explicit NewFile(std::string path) : path_(std::move(path)) {
        // The system's cache would bring the old sections back.
        FlushProfile(path_);
        complete_ = CreateFolders(FolderOf(AbsolutePath(path_))) && RemoveEntry(path_);
    }

    void Write(const std::string& section, const std::string& key, const std::string& value) {
        if (complete_ && !IsWritableProfileValue(section, key, value)) refusedValue_ = KeyPlace{section, key};
        complete_ = complete_ && WriteProfileValue(path_, section, key, value);
        lastSection_ = section;
        lastKey_ = key;
    }

    template <typename Record, typename... KeyTables>
    void WriteKeys(const Record& record, const KeyTables&... tables) {
        const auto write = [&](const auto& keys) {
            for (const auto& key : keys) Write(record.section, key.name, record.*key.field);
        };
        (write(tables), ...);
    }

    template <typename Record, typename... KeyTables>
    void WriteRecord(const Record& record, const KeyTables&... tables) {
        WriteKeys(record, tables...);
        if constexpr (HasDoneFlag<Record>) Write(record.section, kDoneKey, record.done ? "TRUE" : "FALSE");
    }

    [[nodiscard]] WrittenFile Finish() const {
        FlushProfile(path_);
        // A system that caches the file does not tell when the disk had no room for it.
        return {complete_ && (lastKey_.empty() || ReadProfileValue(path_, lastSection_, lastKey_)), refusedValue_};
    }

private:
    std::string path_;
    std::optional<KeyPlace> refusedValue_;
    bool complete_;
    std::string lastSection_;
    std::string lastKey_;
};

/// How many sections `WriteScenario` writes for the records. The system takes sections of the same name in any
/// letter case for one.
size_t CountCopySections(const ScenarioRecords& records) {
    std::set<std::string> names;
    const auto add = [&](const auto& list) {
        for (const auto& record : list) names.insert(ToUpper(record.section));
    };
    add(records.generics);
    add(records.installs);
    add(records.printerObjects);
    add(records.ports);
    add(records.uninstalls);
    add(records.deletePorts);
    add(records.passThroughs);
    return names.size();
}

PortEntry WithExpandedAddress(PortEntry port) {
    for (const auto& key : kPortAddressKeys) {
        // The name of a port that was made is the port's, and expanding it again would name another one.
        if (key.field == &PortEntry::portName && IsOn(port.nameAsMade)) continue;
        port.*key.field = ExpandForSection(port.*key.field, port.section);
    }
    return port;
}

/// The Port. section that a printer object names, which the user table may give.
std::string PortSectionOf(const PrinterObjectEntry& printer, const ScenarioRecords& records) {
    const PortEntry* port = records.FindPortOf(printer);
    if (port && EqualsNoCase(port->section, printer.portSectionName)) return printer.portSectionName;
    return ExpandForSection(printer.portSectionName, printer.section);
}

void WritePassThroughSection(NewFile& file, const ScenarioRecords& records, bool expanded) {
    for (const PassThroughEntry& entry : records.passThroughs) {
        const auto value = [&](const std::string& text) {
            return expanded ? ExpandPlaceholdersAndVariables(text) : text;
        };
        file.Write(entry.section, value(entry.keyName), value(entry.value));
    }
}

// The sections of the driver installer's input file.

struct TargetSection {
    std::string name;
    std::string os;
};

template <typename Entry>
std::vector<TargetSection> TargetSectionsOf(const Entry& entry) {
    std::vector<std::string> systems = SplitString(ExpandForSection(entry.supportOs, entry.section), ',');
    if (systems.empty()) systems.push_back(GetOsVersionInfo().GetOsKeyword());
    std::vector<TargetSection> targets;
    for (const std::string& os : systems) {
        if (FindOsRowByName(os)) targets.push_back({entry.section + "_" + std::to_string(targets.size()), os});
    }
    return targets;
}

void WriteGenericSection(NewFile& file, const ScenarioRecords& records) {
    for (const GenericEntry& entry : records.generics) {
        file.Write(entry.section, "FileVersion", kInputFileVersion);
        // Expanded when the log was chosen: a "%" or "$" left in it is part of the path.
        file.Write(entry.section, "LogFile", AbsolutePath(GetAppContext().GetLogFile()));
    }
}

void WriteUninstallSections(NewFile& file, const ScenarioRecords& records) {
    for (const UninstallEntry& entry : records.uninstalls) {
        file.Write(entry.section, "ComponentName", ExpandForSection(entry.componentName, entry.section));
    }
}

void WriteInstallSections(NewFile& file, const ScenarioRecords& records) {
    for (const InstallEntry& entry : records.installs) {
        if (!Contains(entry.setup, kInputFilePlaceholder)) continue;
        const auto expand = [&](const std::string& text) { return ExpandForSection(text, entry.section); };
        for (const auto& [section, os] : TargetSectionsOf(entry)) {
            file.Write(section, "ComponentName", expand(entry.displayName));
            file.Write(section, "Language", expand(entry.language));
            file.Write(section, "SourcePath", expand(entry.sourcePath));
            file.Write(section, "SupportOS", os);
            file.Write(section, "DefaultDriver", expand(entry.defaultDriver));
            file.Write(section, "InitializeFile", expand(entry.initializeFile));
        }
    }
}

void WritePortSections(NewFile& file, const ScenarioRecords& records) {
    for (const PortEntry& port : records.ports) {
        const auto usesIt = [&](const auto& printer) { return records.FindPortOf(printer) == &port; };
        if (!HasNoPortHere(port) && std::ranges::any_of(records.printerObjects, usesIt)) {
            file.WriteKeys(WithExpandedAddress(port), kPortAddressKeys);
        }
    }
}

void WritePrinterObjectSections(NewFile& file, const ScenarioRecords& records) {
    for (const PrinterObjectEntry& entry : records.printerObjects) {
        if (records.LacksPort(entry)) continue;
        const auto expand = [&](const std::string& text) { return ExpandForSection(text, entry.section); };
        const std::string settings =
            ExpandInitializeFiles(records.installs, expand(entry.driverName), expand(entry.initializeFile));
        const std::string portSection = PortSectionOf(entry, records);
        for (const auto& [section, os] : TargetSectionsOf(entry)) {
            file.Write(section, "PrinterName", expand(entry.printerName));
            file.Write(section, "DriverName", expand(entry.driverName));
            file.Write(section, "SupportOS", os);
            file.Write(section, "Comment", expand(entry.comment));
            file.Write(section, "SetDefault", expand(entry.setDefault));
            file.Write(section, "PortSectionName", portSection);
            if (const std::string code = expand(entry.userCode); !code.empty()) file.Write(section, "UserCode", code);
            file.Write(section, "InitializeFile", settings);
            file.Write(section, "Shared", expand(entry.shared));
            file.Write(section, "ShareName", expand(entry.shareName));
            file.Write(section, "ExtraOption", expand(entry.extraOption));
        }
    }
}

void WriteDriverSortSection(NewFile& file) {
    int count = 0;
    for (const PrinterModelRecord& model : GetPrinterRegistry()) {
        const InstallItem* item = GetInstallList().FindInstallItem(model.itemKey);
        if (!item || !item->IsPending()) continue;
        const std::string number = std::to_string(++count);
        file.Write("SortItem", "DriverSortNo", number);
        file.Write("SortItem", "DriverSort" + number, model.driverName);
    }
}

}  // namespace

std::string WrittenFile::Describe(const std::string& path) const {
    // The text puts the outer quotes around its parameter.
    return refusedValue ? path + "' '" + refusedValue->section + "' '" + refusedValue->key : path;
}

WrittenFile WriteScenario(const ScenarioRecords& records, const std::string& path) {
    NewFile file(path);
    const std::string sections = std::to_string(CountCopySections(records));
    file.Write(kCopyStartSection, kCopySectionsKey, sections);
    const CAppContext& context = GetAppContext();
    for (GenericEntry entry : records.generics) {
        // The continued run goes on writing this run's log, also when another user has logged on, and also where the
        // log had to move: the asked-for file may be usable by then, and still hold an earlier run's log. The path
        // is written as this run uses it, and the continued run takes it as it stands, since a value of the user
        // table can give it a "%" or "$" that is no placeholder.
        const bool logMoved = context.GetRefusedLog().reason != LogRefusal::None;
        const bool namesLog = logMoved || !ExpandPlaceholdersAndVariables(entry.logFile).empty();
        entry.logFile = namesLog ? context.GetLogFile() : "";
        entry.time = context.GetRunStartTime();
        entry.warning = context.GetWarningFlag() ? "ON" : "OFF";
        entry.failure = context.HasPassedFailure() ? "ON" : "OFF";
        file.WriteRecord(entry, kGenericKeys);
    }
    for (const InstallEntry& entry : records.installs) file.WriteRecord(entry, kInstallKeys);
    for (const PrinterObjectEntry& entry : records.printerObjects) file.WriteRecord(entry, kPrinterObjectKeys);
    for (PortEntry port : records.ports) {
        // The format has one value under both keys; the protocol says which it is.
        port.ippUserName = port.portNumber = port.portNumber.empty() ? port.ippUserName : port.portNumber;
        file.WriteRecord(port, kPortAddressKeys, kPortStepKeys, kIppKeys, kTcpKeys, kPortCopyKeys);
    }
    for (const UninstallEntry& entry : records.uninstalls) file.WriteRecord(entry, kUninstallKeys);
    for (const DeletePortEntry& entry : records.deletePorts) file.WriteRecord(entry, kDeletePortKeys);
    WritePassThroughSection(file, records, /*expanded=*/false);
    // Last, so that it is missing from a copy that was cut short.
    file.Write(kCopyEndSection, kCopySectionsKey, sections);
    return file.Finish();
}

WrittenFile WriteScenarioInputFile(const ScenarioRecords& records) {
    NewFile file(GetAppContext().GetInputFile());
    WriteGenericSection(file, records);
    WriteUninstallSections(file, records);
    WriteInstallSections(file, records);
    WritePortSections(file, records);
    WritePrinterObjectSections(file, records);
    WritePassThroughSection(file, records, /*expanded=*/true);
    return file.Finish();
}

WrittenFile WriteComponentInputFile(const ScenarioRecords& records) {
    NewFile file(GetAppContext().GetInputFile());
    WriteGenericSection(file, records);
    WriteInstallSections(file, records);
    WriteDriverSortSection(file);
    return file.Finish();
}

void ResetGenericFromContext(ScenarioRecords& records) {
    records.generics = {{kGenericSection, kInputFileVersion, GetAppContext().GetLogFile()}};
}

}  // namespace kw
