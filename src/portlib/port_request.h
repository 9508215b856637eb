#pragma once

#include <string>

#include "base/text.h"
#include "portlib/kwaddport.h"

namespace kw {

/// Below HKEY_LOCAL_MACHINE; each monitor has a subkey of its name.
inline constexpr char kMonitorsKey[] = "System\\CurrentControlSet\\Control\\Print\\Monitors\\";

/// The library's own copy of a request.
struct PortRequest {
    explicit PortRequest(const PortRequestBlock& block)
        : monitor(FieldText(block.monitor)),
          portName(FieldText(block.portName)),
          address(FieldText(block.address)),
          protocol(FieldText(block.protocol)) {}

    std::string monitor;
    std::string portName;
    std::string address;
    std::string protocol;
};

struct PortOutcome {
    int result = kPortNotCreated;
    /// Empty unless the port exists.
    std::string portName;
};

}  // namespace kw
