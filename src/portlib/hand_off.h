// The maker's monitors have no programming interface. They take a request from the subkey "Install Port" of their
// registry key when the spooler asks them for a port, and write back the port's name or an error code.
#pragma once

#include <string>

#include "portlib/port_request.h"

namespace kw {

/// `extra` may be null.
PortOutcome HandOffToMonitor(const PortRequest& request, PortKind kind, const PortExtraSettings* extra, bool doAdd);

/// Returns the status of opening the monitor's key.
LONG DeleteInstallPortKey(const std::string& requestedMonitor);

}  // namespace kw
