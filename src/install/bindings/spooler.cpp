#include "install/bindings/spooler.h"

#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <optional>

#include "base/handle.h"
#include "base/record_list.h"
#include "base/registry.h"
#include "base/text.h"
#include "portlib/kwaddport.h"

namespace kw {
namespace {

constexpr int kLastLptPort = 5;

std::optional<std::vector<PortInfo>> QueryPorts() {
    const auto query = [](auto... buffer) { return EnumPortsA(nullptr, 2, buffer...); };
    return QueryRecords<PORT_INFO_2A>(query, [](const PORT_INFO_2A& port) {
        return PortInfo{TextOrEmpty(port.pPortName), TextOrEmpty(port.pMonitorName)};
    });
}

std::string PickNumberedPort(const std::vector<std::string>& ports, const char* device, int last) {
    for (int number = 1;; ++number) {
        std::string name = Format("%s%d:", device, number);
        if (number == last || ListContainsNoCase(ports, name)) return name;
    }
}

/// What the Standard TCP/IP monitor's "GetConfigInfo" is asked with.
struct ConfigInfoData1 {
    BYTE reserved[128];
    DWORD version;
};

std::string QueryTcpPortAddress(const std::string& name) {
    // Windows 9x and NT 4.0 have no such export, and a static import would stop the program from loading.
    const Library spooler("WINSPOOL.DRV");
    const auto xcvData = spooler.Find<decltype(&XcvDataW)>("XcvDataW");
    if (!xcvData) return "";
    std::string object = ",XcvPort " + name;
    PRINTER_DEFAULTSA access{.DesiredAccess = SERVER_ACCESS_ADMINISTER};
    Owned<HANDLE, ClosePrinter> port;
    if (!OpenPrinterA(object.data(), port.Receive(), &access)) return "";
    ConfigInfoData1 request{.reserved = {}, .version = 1};
    PortData1 data{};
    DWORD needed = 0;
    DWORD status = ERROR_SUCCESS;
    if (!xcvData(port.Get(), L"GetConfigInfo", reinterpret_cast<BYTE*>(&request), sizeof request,
                 reinterpret_cast<BYTE*>(&data), sizeof data, &needed, &status) ||
        status != ERROR_SUCCESS) {
        return "";
    }
    // The monitor's record need not end its texts.
    const std::wstring_view host(data.sztHostAddress, std::size(data.sztHostAddress));
    return ToAnsi(host.substr(0, std::min(host.find(L'\0'), host.size() - 1)));
}

std::string QueryLprPortAddress(const std::string& name) {
    // A backslash in the name would reach another key.
    if (Contains(name, "\\")) return "";
    const std::string path = std::string(kMonitorsKey) + kLprMonitor + "\\Ports\\" + name;
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, path, KEY_READ).Text("Server Name");
}

int LastErrorOrFailure() {
    const DWORD error = GetLastError();
    return static_cast<int>(error != ERROR_SUCCESS ? error : ERROR_CAN_NOT_COMPLETE);
}

}  // namespace

std::vector<PortInfo> EnumPortInfo() {
    return QueryPorts().value_or(std::vector<PortInfo>());
}

std::vector<std::string> EnumPrinterPorts() {
    std::vector<std::string> names;
    for (const PortInfo& port : EnumPortInfo()) names.push_back(port.name);
    return names;
}

std::vector<std::string> EnumPortMonitors() {
    const auto query = [](auto... buffer) { return EnumMonitorsA(nullptr, 1, buffer...); };
    const auto nameOf = [](const MONITOR_INFO_1A& monitor) { return TextOrEmpty(monitor.pName); };
    return QueryRecords<MONITOR_INFO_1A>(query, nameOf).value_or(std::vector<std::string>());
}

CPrinterInfoList EnumLocalPrinters() {
    const auto query = [](auto... buffer) { return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer...); };
    const auto recordOf = [](const PRINTER_INFO_2A& printer) {
        return PrinterInfoRecord{TextOrEmpty(printer.pPrinterName), TextOrEmpty(printer.pDriverName),
                                 TextOrEmpty(printer.pPortName), TextOrEmpty(printer.pShareName)};
    };
    return QueryRecords<PRINTER_INFO_2A>(query, recordOf).value_or(CPrinterInfoList());
}

std::string GetPrinterLanguageMonitor(const std::string& printer) {
    PRINTER_DEFAULTSA access{.DesiredAccess = PRINTER_ALL_ACCESS};
    Owned<HANDLE, ClosePrinter> handle;
    if (!OpenPrinterA(std::string(printer).data(), handle.Receive(), &access)) return "";

    const auto query = [&](BYTE* buffer, DWORD size, DWORD* needed, DWORD* count) {
        *count = 1;
        return GetPrinterDriverA(handle.Get(), nullptr, 3, buffer, size, needed);
    };
    const auto monitors = QueryRecords<DRIVER_INFO_3A>(
        query, [](const DRIVER_INFO_3A& driver) { return TextOrEmpty(driver.pMonitorName); });
    return monitors && !monitors->empty() ? monitors->front() : "";
}

std::string QueryPortAddress(const PortInfo& port) {
    if (EqualsNoCase(port.monitor, kStandardTcpMonitor)) return QueryTcpPortAddress(port.name);
    if (EqualsNoCase(port.monitor, kLprMonitor)) return QueryLprPortAddress(port.name);
    return "";
}

SpoolerSnapshot QuerySpoolerSnapshot() {
    SpoolerSnapshot snapshot{.ports = EnumPrinterPorts(), .monitors = EnumPortMonitors()};
    for (const PrinterInfoRecord& printer : EnumLocalPrinters()) {
        snapshot.printers.push_back(
            {printer.name, printer.driver, GetPrinterLanguageMonitor(printer.name), printer.port, printer.share});
    }
    return snapshot;
}

std::string PickLocalPortName(const std::vector<std::string>& ports) {
    constexpr int kLastComPort = 5;
    const std::string parallel = PickLptPortName(ports);
    return ListContainsNoCase(ports, parallel) ? parallel : PickNumberedPort(ports, "COM", kLastComPort);
}

std::string PickComPortName(const std::vector<std::string>& ports) {
    constexpr int kLastComPort = 15;
    return PickNumberedPort(ports, "COM", kLastComPort);
}

std::string PickLptPortName(const std::vector<std::string>& ports) {
    return PickNumberedPort(ports, "LPT", kLastLptPort);
}

int DeletePrinterPort(const std::string& name) {
    std::optional<std::vector<PortInfo>> ports = QueryPorts();
    if (!ports) return LastErrorOrFailure();
    const auto isThisPort = [&](const std::string& other) { return EqualsNoCase(other, name); };
    const auto port = std::ranges::find_if(*ports, isThisPort, &PortInfo::name);
    if (port == ports->end()) return ERROR_INVALID_PARAMETER;
    // A printer that pools its jobs over several ports lists them all, separated by commas.
    const auto usesThisPort = [&](const PrinterInfoRecord& printer) {
        return ListContainsNoCase(SplitString(printer.port, ','), name);
    };
    if (std::ranges::any_of(EnumLocalPrinters(), usesThisPort)) return ERROR_BUSY;
    return DeletePortA(nullptr, nullptr, port->name.data()) ? ERROR_SUCCESS : LastErrorOrFailure();
}

}  // namespace kw
