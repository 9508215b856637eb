#include "portlib/port_list.h"

#include <windows.h>

#include <winspool.h>

#include <algorithm>

#include "base/record_list.h"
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

}  // namespace

std::optional<std::vector<ListedPort>> ListPorts() {
    return QueryRecords<PORT_INFO_2A>([](auto... buffer) { return EnumPortsA(nullptr, 2, buffer...); },
                                      [](const PORT_INFO_2A& port) {
                                          return ListedPort{TextOrEmpty(port.pPortName), TextOrEmpty(port.pMonitorName),
                                                            TextOrEmpty(port.pDescription)};
                                      });
}

bool PortSnapshot::PortExists(const std::string& name) const {
    return ports_ && std::ranges::count(*ports_, name, &ListedPort::name) > 0;
}

bool PortSnapshot::PortExistsInAnyCase(const std::string& name) const {
    return ports_ &&
           std::ranges::any_of(*ports_, [&](const ListedPort& port) { return EqualsNoCase(port.name, name); });
}

PortOutcome PortSnapshot::Confirm(const std::string& name) const {
    if (name.empty()) return {kPortNotCreated};
    if (PortExists(name)) return {kPortDone, name};
    return WaitForPort([&](const std::string& listed) { return listed == name; });
}

PortOutcome PortSnapshot::ConfirmAnyNewPort() const {
    // Without the earlier list every port would look new.
    if (!ports_) return {kPortNotCreated};
    return WaitForPort([&](const std::string& listed) { return !PortExists(listed); });
}

}  // namespace kw
