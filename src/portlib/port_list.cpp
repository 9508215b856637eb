#include "portlib/port_list.h"

#include <windows.h>

#include <winspool.h>

#include <algorithm>

#include "base/record_list.h"
#include "base/registry.h"
#include "base/text.h"

namespace kw {
namespace {

template <typename Predicate>
PortOutcome WaitForPort(Predicate isWanted) {
    constexpr int kListings = 5;
    constexpr DWORD kPauseMilliseconds = 1000;
    for (int listing = 0; listing < kListings; ++listing) {
        for (const ListedPort& port : ListPorts().value_or(std::vector<ListedPort>())) {
            if (isWanted(port.name)) return {kPortDone, port.name};
        }
        Sleep(kPauseMilliseconds);
    }
    return {kPortNotCreated};
}

/// Monitors name themselves in the spooler's list, and keep their ports below their registry key; either tells.
/// A port whose list entry names no monitor cannot be told to be another's.
bool IsPortOf(const ListedPort& port, const std::string& monitor) {
    if (port.monitor.empty() || EqualsNoCase(port.monitor, monitor)) return true;
    // A backslash in the name would reach another key.
    if (Contains(port.name, "\\")) return false;
    return static_cast<bool>(
        RegistryKey::Open(HKEY_LOCAL_MACHINE, kMonitorsKey + monitor + "\\Ports\\" + port.name, KEY_READ));
}

}  // namespace

std::optional<std::vector<ListedPort>> ListPorts() {
    return QueryRecords<PORT_INFO_2A>([](auto... buffer) { return EnumPortsA(nullptr, 2, buffer...); },
                                      [](const PORT_INFO_2A& port) {
                                          return ListedPort{TextOrEmpty(port.pPortName), TextOrEmpty(port.pMonitorName),
                                                            TextOrEmpty(port.pDescription)};
                                      });
}

bool PortSnapshot::PortExists(const std::string& name) const {
    return Find(name) != nullptr;
}

PortOutcome PortSnapshot::Confirm(const std::string& name, const std::string& monitor) const {
    if (monitor.empty()) return Confirm(name, std::span<const std::string>());
    return Confirm(name, std::span(&monitor, 1));
}

PortOutcome PortSnapshot::Confirm(const std::string& name, std::span<const std::string> monitors) const {
    if (name.empty()) return {kPortNotCreated};
    if (const ListedPort* existing = Find(name)) {
        // Printing to a parallel port, say, is not what a network port was asked for.
        const auto isOf = [&](const std::string& monitor) { return IsPortOf(*existing, monitor); };
        if (!monitors.empty() && std::ranges::none_of(monitors, isOf)) return {kPortOfOtherMonitor};
        return {kPortDone, existing->name};
    }
    return WaitForPort([&](const std::string& listed) { return EqualsNoCase(listed, name); });
}

PortOutcome PortSnapshot::ConfirmAnyNewPort() const {
    // Without the earlier list every port would look new.
    if (!ports_) return {kPortNotCreated};
    return WaitForPort([&](const std::string& listed) { return !PortExists(listed); });
}

const ListedPort* PortSnapshot::Find(const std::string& name) const {
    if (!ports_) return nullptr;
    const auto port =
        std::ranges::find_if(*ports_, [&](const ListedPort& listed) { return EqualsNoCase(listed.name, name); });
    return port == ports_->end() ? nullptr : &*port;
}

}  // namespace kw
