// Ports of the system's own monitors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "portlib/port_request.h"

namespace kw {

/// The name of a TCP/IP or LPR port for which none was asked: "192.168.0.10" gives "192.168.0.10_@".
std::string DerivePortName(std::string_view address);

/// Nothing when the name or the address does not fit the record.
std::optional<PortData1> MakePortData(std::string_view name, std::string_view address);

PortOutcome AddStandardTcpPort(const PortRequest& request);
PortOutcome AddLprPort(const PortRequest& request);
PortOutcome AddUncPort(const PortRequest& request);

}  // namespace kw
