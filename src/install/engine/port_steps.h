#pragma once

#include <functional>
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
/// last those whose monitor is "TCPAUTO". Those for other systems are left to the pass over all ports.
std::vector<PortEntry*> CollectMonitorPorts(std::span<PortEntry> ports);

/// A port that was there before and is used as it is, although it prints to another address than the one asked for.
struct PortElsewhere {
    std::string name;
    std::string address;
    std::string askedAddress;
};

/// What one pass over the ports did, for the log. A local port, which is used and never made, is in no list.
struct PortPassResult {
    /// The names of the ports that were made.
    std::vector<std::string> made;
    /// The network ports that were there before, of the monitor asked for, which are used as they are.
    std::vector<std::string> existing;
    /// Those of them whose address the system tells, where it is not the one asked for.
    std::vector<PortElsewhere> elsewhere;
    /// The ports that were not made, each by the name that was asked for, or else by its address.
    std::vector<std::string> leftOut;
    /// The ports that are not for this system, named in the same way.
    std::vector<std::string> skipped;
};

/// The pending ports for this system that are not among `tried`, named as `PortPassResult::leftOut` names them: those
/// that a pass after `tried` would make.
std::vector<std::string> LaterPorts(std::span<const PortEntry> ports, std::span<PortEntry* const> tried);

/// Called after a port that cannot be made, with its error in the error record. True goes on with the next port.
using PortFailureHandler = std::function<bool()>;
/// True once the run is cancelled.
using CancelQuery = std::function<bool()>;
/// Called for each error that a deletion puts in the error record, before the next one replaces it. `withDetail` is
/// false for an error whose detail is not its own.
using DeletionErrorHandler = std::function<void(bool withDetail)>;

/// Creates and deletes the ports that a scenario names. Records that are done are left out, the others are marked
/// done, and their start and end messages are shown. What goes wrong is put in the error record.
///
/// The port library is loaded on first use and stays for as long as the object.
class CPortSteps {
public:
    CPortSteps();
    ~CPortSteps();

    /// Each record gets the name of its port; one that fails gets an empty name. When `goOn` says no, the ports after
    /// it stay pending. Without the port library none is tried, and `goOn` is called once: when it says yes, each
    /// port counts as one that fails. Once `cancelled` says yes, also while a port's start message is open or a
    /// monitor works on it, no further port is started and `goOn` is not asked: the rest stay pending and are left
    /// out.
    [[nodiscard]] PortPassResult CreateScenarioPorts(std::span<PortEntry> ports, const PortFailureHandler& goOn,
                                                     const CancelQuery& cancelled = {});
    [[nodiscard]] PortPassResult CreateCollectedPorts(std::span<PortEntry* const> ports, const PortFailureHandler& goOn,
                                                      const CancelQuery& cancelled = {});

    /// Goes on after a port that cannot be deleted. The ports in use and those that fail otherwise are each one error
    /// for `report`. Returns the names of the ports that were deleted, for `WriteLogDeletePort`.
    std::vector<std::string> DeleteScenarioPorts(std::span<DeletePortEntry> entries,
                                                 const DeletionErrorHandler& report);

    /// Removes a request that was left for this monitor.
    void EngineDeleteRegPort(const std::string& monitor);

private:
    CPortLibrary& Library();

    std::unique_ptr<CPortLibrary> library_;
};

}  // namespace kw
