// The spooler's list of ports. Monitors report success unreliably, so only this list says whether a port was made.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "portlib/port_request.h"

namespace kw {

struct ListedPort {
    std::string name;
    std::string monitor;
    std::string description;
};

/// Nothing when the spooler does not answer.
std::optional<std::vector<ListedPort>> ListPorts();

/// The ports as they were when the object was made, before anything is changed.
class PortSnapshot {
public:
    /// Names are compared in any letter case, as the spooler does.
    bool PortExists(const std::string& name) const;

    /// Waits for the port of this name, unless it was there from the start. Gives the name as the spooler lists it.
    /// A port that was there is taken only when it is one of `monitor`'s, where that is given: else the answer is
    /// `kPortOfOtherMonitor`.
    PortOutcome Confirm(const std::string& name, const std::string& monitor = "") const;
    /// The same for a request that a port of any of `monitors` serves; none given takes a port of any monitor.
    PortOutcome Confirm(const std::string& name, std::span<const std::string> monitors) const;
    /// Waits for any new port: for a monitor that does not tell the name it chose.
    PortOutcome ConfirmAnyNewPort() const;

private:
    const ListedPort* Find(const std::string& name) const;

    std::optional<std::vector<ListedPort>> ports_ = ListPorts();
};

}  // namespace kw
