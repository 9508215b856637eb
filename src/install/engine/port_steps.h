#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "install/scenario/records.h"

namespace kw {

class CPortLibrary;

/// True when one of the monitors that the port library can hand a request to is installed.
bool HasSupportedPortMonitor();

/// The records whose ports such a monitor makes: for each monitor those with "TCPF" and then those with "IPP", and
/// last those whose monitor is "TCPAUTO".
std::vector<PortEntry*> CollectMonitorPorts(std::span<PortEntry> ports);

/// Creates and deletes the ports that a scenario names. Records that are done are left out, the others are marked
/// done, and their start and end messages are shown. What goes wrong is put in the error record.
///
/// The port library is loaded on first use and stays for as long as the object.
class CPortSteps {
public:
    CPortSteps();
    ~CPortSteps();

    /// Each record gets the name of its port. False at the first port that fails; the rest stay pending.
    [[nodiscard]] bool CreateScenarioPorts(std::span<PortEntry> ports);
    [[nodiscard]] bool CreateCollectedPorts(std::span<PortEntry* const> ports);

    /// Goes on after a port that cannot be deleted. Returns the names of those that were, for `WriteLogDeletePort`.
    std::vector<std::string> DeleteScenarioPorts(std::span<DeletePortEntry> entries);

    /// Removes a request that was left for this monitor.
    void EngineDeleteRegPort(const std::string& monitor);

private:
    CPortLibrary& Library();
    bool CreatePort(PortEntry& port);

    std::unique_ptr<CPortLibrary> library_;
};

}  // namespace kw
