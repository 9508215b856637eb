// What the test port monitor and its fixture agree on. All of it lives in the monitor's registry key, because every
// process has a spooler of its own under Wine.
#pragma once

#include <string>

namespace kw::test {

/// Below HKEY_LOCAL_MACHINE.
inline std::string MonitorKeyPath(const std::string& monitor) {
    return "System\\CurrentControlSet\\Control\\Print\\Monitors\\" + monitor;
}

/// One subkey for each port, which holds the request that made it.
inline constexpr char kPortsKey[] = "Ports";
/// The value in which a port made through XcvData keeps its record.
inline constexpr char kPortDataValue[] = "PortData";

/// The values that steer the monitor; `PortMonitor` explains them.
inline constexpr char kOwnNameValue[] = "OwnName";
inline constexpr char kNameUntoldValue[] = "NameUntold";
inline constexpr char kFailureValue[] = "Failure";
inline constexpr char kStrayPortValue[] = "StrayPort";
inline constexpr char kHoldValue[] = "Hold";
inline constexpr char kListedAsValue[] = "ListedAs";

}  // namespace kw::test
