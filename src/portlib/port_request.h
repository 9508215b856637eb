#pragma once

#include <string>

#include "base/text.h"
#include "portlib/kwaddport.h"

namespace kw {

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
