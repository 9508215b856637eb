#include "install/scenario/records.h"

#include "base/text.h"
#include "common/os_version.h"
#include "install/engine/install_list.h"
#include "portlib/kwaddport.h"

namespace kw {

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

std::vector<std::string> ScenarioRecords::CreatedPortNames() const {
    // Windows 9x prints to a share without having a port for it.
    const bool sharesNeedPorts = GetOsVersionInfo().GetOsKind() != OsKind::Win9x;
    std::vector<std::string> names;
    for (const PortEntry& port : ports) {
        if (!port.madeNow || port.portName.empty()) continue;
        const bool isShare = EqualsNoCase(ExpandForSection(port.printProtocol, port.section), kProtocolUnc);
        if (sharesNeedPorts || !isShare) names.push_back(port.portName);
    }
    return names;
}

std::vector<LoggedSelection> ScenarioRecords::SelectedPrinters() const {
    std::vector<LoggedSelection> printers;
    for (const PortEntry& port : ports) {
        if (!port.done) printers.push_back({port.modelName, port.portAddress, port.portName});
    }
    return printers;
}

}  // namespace kw
