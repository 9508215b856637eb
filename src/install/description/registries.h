// The printer models that the image has drivers for, and the devices of those models that were found or chosen.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

/// One model together with one install item that has a driver for it.
struct PrinterModelRecord {
    std::string modelName;
    /// The name by which a device announces itself.
    std::string systemModelName;
    std::string driverName;
    std::string componentName;
    std::string itemKey;
    bool disableLocalPort = false;
    /// Comma-separated device kinds, such as "Printer,Fax".
    std::string deviceFilter;
};

using CPrinterRegistry = std::vector<PrinterModelRecord>;

CPrinterRegistry& GetPrinterRegistry();
void ReleasePrinterRegistry();

/// Empty when no model has this system name, in any letter case.
std::string FindPrinterModelName(std::span<const PrinterModelRecord> models, std::string_view systemModelName);

/// The comma-separated drivers of an item that the driver installer installs; empty for any other item.
std::string JoinItemDriverNames(std::string_view itemKey);

inline constexpr char kNetworkPortKind[] = "TCPIP";
inline constexpr char kLocalPortKind[] = "LocalPort";

struct DeviceInfoStrings {
    std::string modelName;
    /// For a local port, the text IDS_PRINT_LPT.
    std::string address;
    std::string comment;
    std::string portKind;

    bool operator==(const DeviceInfoStrings&) const = default;
};

using CFoundDeviceRegistry = std::vector<DeviceInfoStrings>;

CFoundDeviceRegistry& GetFoundDeviceRegistry();
void ReleaseFoundDeviceRegistry();

}  // namespace kw
