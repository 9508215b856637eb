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
    return Find(name) != nullptr;
}

PortOutcome PortSnapshot::Confirm(const std::string& name) const {
    if (name.empty()) return {kPortNotCreated};
    if (const ListedPort* existing = Find(name)) return {kPortDone, existing->name};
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
