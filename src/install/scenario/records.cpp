#include "install/scenario/records.h"

#include <algorithm>

#include "base/text.h"
#include "common/os_version.h"
#include "install/engine/install_list.h"

namespace kw {

bool IsPortForOtherSystems(const PortEntry& port) {
    const std::string systems = ExpandForSection(port.supportOs, port.section);
    return !systems.empty() && !GetOsVersionInfo().IsCurrentOsInList(systems);
}

bool HasNoPortHere(const PortEntry& port) {
    // Such a port's record holds its address in place of a name.
    return port.portName.empty() || IsPortForOtherSystems(port);
}

void ScenarioRecords::ClearScenarioLists() {
    *this = {.deletePorts = std::move(deletePorts), .passThroughs = std::move(passThroughs)};
}

void ScenarioRecords::MarkItemDone(std::string_view itemKey) {
    const auto mark = [&](auto& entries) {
        for (auto& entry : entries) {
            if (EqualsNoCase(entry.section, itemKey)) entry.done = true;
        }
    };
    mark(installs);
    mark(uninstalls);
}

const PortEntry* ScenarioRecords::FindPortOf(const PrinterObjectEntry& printer) const {
    const auto named = [&](const std::string& name) {
        const auto port =
            std::ranges::find_if(ports, [&](const PortEntry& entry) { return EqualsNoCase(entry.section, name); });
        return port == ports.end() ? nullptr : &*port;
    };
    // A section named as written wins, so that [Port.$X$] with PortSectionName=Port.$X$ keeps working.
    if (const PortEntry* port = named(printer.portSectionName)) return port;
    return named(ExpandForSection(printer.portSectionName, printer.section));
}

bool ScenarioRecords::LacksPort(const PrinterObjectEntry& printer) const {
    const PortEntry* port = FindPortOf(printer);
    return port && HasNoPortHere(*port);
}

std::vector<LoggedSelection> ScenarioRecords::SelectedPrinters() const {
    std::vector<LoggedSelection> printers;
    for (const PortEntry& port : ports) {
        if (!port.done) printers.push_back({port.modelName, port.portAddress, port.portName});
    }
    return printers;
}

}  // namespace kw
