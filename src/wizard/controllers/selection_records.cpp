#include "wizard/controllers/selection_records.h"

#include <algorithm>

#include "base/text.h"
#include "common/app_context.h"
#include "common/os_version.h"
#include "install/bindings/port_library.h"
#include "install/bindings/spooler.h"
#include "install/description/registries.h"

namespace kw {
namespace {

std::vector<std::string> SystemsOf(const InstallItem& item) {
    std::vector<std::string> systems = SplitString(item.resolved.supportOs, ',');
    std::erase_if(systems, [](const std::string& keyword) { return !FindOsRowByName(keyword); });
    return systems;
}

/// Components may share a name, also one that differs only in case, and a section of the input file keeps only what
/// was written last: a number keeps the records of each item and system apart. The first record of a name and system
/// keeps its plain name where `numbered` is false.
std::string FreeInstallSection(const ScenarioRecords& records, const std::string& base, bool numbered) {
    const auto taken = [&](const std::string& section) {
        return std::ranges::any_of(records.installs,
                                   [&](const InstallEntry& entry) { return EqualsNoCase(entry.section, section); });
    };
    if (!numbered && !taken(base)) return base;
    int number = numbered ? 0 : 1;
    while (taken(base + "_" + std::to_string(number))) ++number;
    return base + "_" + std::to_string(number);
}

InstallEntry EntryFor(const CSetupDescription& description, const InstallItem& item, const std::string& os,
                      const std::string& switches) {
    return {.section = kInstallSection + item.resolved.componentName + "." + os,
            .componentName = item.resolved.componentName,
            .componentKind = item.resolved.componentKind,
            .language = item.language,
            .sourcePath = description.SourcePathFor(item, os),
            .supportOs = os,
            .setup = item.asRead.setup + " " + switches};
}

bool IsOnNetwork(const DeviceInfoStrings& device) {
    return device.portKind != kLocalPortKind;
}

void BuildPortEntries(ScenarioRecords& records) {
    for (const DeviceInfoStrings& device : GetFoundDeviceRegistry()) {
        PortEntry port{.modelName = device.modelName, .deviceComment = device.comment};
        if (IsOnNetwork(device)) {
            port.section = kPortSection + device.address + "@" + device.modelName + ":";
            port.monitor = kPortClientMonitor;
            port.portAddress = device.address;
            port.printProtocol = kProtocolTcp;
        } else {
            port.portName = PickLocalPortName();
            port.section = kPortSection + port.portName;
        }
        records.ports.push_back(std::move(port));
    }
}

std::vector<std::string> DriversFor(const InstallItem& item) {
    std::vector<std::string> drivers;
    for (const DeviceInfoStrings& device : GetFoundDeviceRegistry()) {
        for (const PrinterModelRecord& model : GetPrinterRegistry()) {
            if (EqualsNoCase(model.modelName, device.modelName) && EqualsNoCase(model.itemKey, item.Key()))
                drivers.push_back(model.driverName);
        }
    }
    return drivers;
}

/// Descriptions before version 2 have no `PortType`; there every utility is taken to be for network printers.
bool SuitsChosenPorts(const InstallItem& item) {
    const CFoundDeviceRegistry& devices = GetFoundDeviceRegistry();
    if (GetAppContext().GetDescriptionVersion().major <= 1)
        return ItemNeedsInputFile(item) || std::ranges::any_of(devices, IsOnNetwork);
    return std::ranges::any_of(devices,
                               [&](const auto& device) { return ItemSupportsPortType(item, device.portKind); });
}

void BuildInstallEntries(const CSetupDescription& description, ScenarioRecords& records) {
    for (InstallItem& item : GetInstallList()) {
        const bool suits = SuitsChosenPorts(item);
        item.checked &= suits;
        if (!ItemNeedsInputFile(item)) continue;

        const std::vector<std::string> drivers = DriversFor(item);
        item.checked = suits && item.offered && !item.runMark && !drivers.empty();
        if (!item.checked) continue;
        for (const std::string& os : SystemsOf(item)) {
            for (const std::string& driver : drivers) {
                InstallEntry entry = EntryFor(description, item, os, item.asRead.silent);
                entry.section = FreeInstallSection(records, entry.section, /*numbered=*/true);
                entry.displayName = driver;
                records.installs.push_back(std::move(entry));
            }
        }
    }
}

void BuildPrinterObjectEntries(ScenarioRecords& records) {
    int number = 0;
    for (const PortEntry& port : records.ports) {
        for (const PrinterModelRecord& model : GetPrinterRegistry()) {
            const InstallItem* item = GetInstallList().FindInstallItem(model.itemKey);
            if (!EqualsNoCase(model.modelName, port.modelName) || !item || !item->IsPending()) continue;
            for (const std::string& os : SystemsOf(*item)) {
                records.printerObjects.push_back(
                    {.section = kPrinterObjectSection + model.driverName + "." + os + "_" + std::to_string(number),
                     .driverName = model.driverName,
                     .supportOs = os,
                     .comment = port.deviceComment,
                     .setDefault = "ON",
                     .portSectionName = port.section,
                     .shared = "OFF"});
            }
            ++number;
        }
    }
}

}  // namespace

void BuildComponentRecords(const CSetupDescription& description, ScenarioRecords& records) {
    records.ClearScenarioLists();
    for (InstallItem& item : GetInstallList()) {
        if (!ItemNeedsInputFile(item)) continue;
        item.checked = item.IsPending();
        if (!item.checked) continue;
        for (const std::string& os : SystemsOf(item)) {
            InstallEntry entry = EntryFor(description, item, os, item.asRead.interactive);
            entry.section = FreeInstallSection(records, entry.section, /*numbered=*/false);
            entry.defaultDriver = JoinItemDriverNames(item.Key());
            records.installs.push_back(std::move(entry));
        }
    }
}

void BuildPrinterRecords(const CSetupDescription& description, ScenarioRecords& records) {
    records.ClearScenarioLists();
    BuildPortEntries(records);
    BuildInstallEntries(description, records);
    BuildPrinterObjectEntries(records);
}

}  // namespace kw
