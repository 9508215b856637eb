#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/service.h"

namespace kw {

/// Stops the print spooler, with the services that depend on it, and starts them again.
class CSpoolerController {
public:
    /// When it fails, the services that it had stopped are started again.
    [[nodiscard]] bool StopSpooler();
    /// The same for these dependants, in this order, in place of those that the system names.
    [[nodiscard]] bool StopSpooler(std::span<const std::string> dependants);

    /// Starts them in the reverse order of their stopping, each one also after one that cannot be started. True when
    /// all of them run.
    bool StartStoppedServices();

private:
    ServiceHandle Open(const std::string& name) const;
    bool Stop(const std::string& name);

    ServiceHandle manager_{OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)};
    /// The one that was stopped last comes first.
    std::vector<std::string> stopped_;
};

}  // namespace kw
