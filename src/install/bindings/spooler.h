// What the wizard itself asks of the print spooler. A list is empty when the spooler does not answer.
#pragma once

#include <string>
#include <vector>

#include "common/install_log.h"

namespace kw {

struct PortInfo {
    std::string name;
    std::string monitor;
};

struct PrinterInfoRecord {
    std::string name;
    std::string driver;
    std::string port;
    std::string share;
};

using CPrinterInfoList = std::vector<PrinterInfoRecord>;

/// In the spooler's order.
std::vector<PortInfo> EnumPortInfo();
std::vector<std::string> EnumPrinterPorts();
/// The monitors that are installed.
std::vector<std::string> EnumPortMonitors();
CPrinterInfoList EnumLocalPrinters();
/// Empty when the printer's driver has none.
std::string GetPrinterLanguageMonitor(const std::string& printer);

/// The address that a port of the system's own network monitors prints to, where the system tells it: the host of a
/// Standard TCP/IP port, the server of an LPR port. Empty for any other port.
std::string QueryPortAddress(const PortInfo& port);

/// For `CInstallLog::WriteLogHeader`.
SpoolerSnapshot QuerySpoolerSnapshot();

/// The first of "LPT1:" to "LPT5:" and "COM1:" to "COM5:" that is among the ports, or else the last of these.
std::string PickLocalPortName(const std::vector<std::string>& ports = EnumPrinterPorts());
/// The same for "COM1:" to "COM15:".
std::string PickComPortName(const std::vector<std::string>& ports = EnumPrinterPorts());
/// The same for "LPT1:" to "LPT5:".
std::string PickLptPortName(const std::vector<std::string>& ports = EnumPrinterPorts());

/// 0, ERROR_INVALID_PARAMETER when there is no such port, ERROR_BUSY when a local printer uses it, or the spooler's
/// error. Letter case does not count.
[[nodiscard]] int DeletePrinterPort(const std::string& name);

}  // namespace kw
