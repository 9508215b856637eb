#include "support/port_monitor.h"

#include <winspool.h>

#include <algorithm>

#include "base/path.h"
#include "base/record_list.h"
#include "base/service.h"
#include "base/text.h"
#include "support/port_monitor_keys.h"

namespace kw::test {
namespace {

Strings ValuesOf(const RegistryKey& key) {
    Strings values;
    for (DWORD index = 0;; ++index) {
        char name[MAX_PATH];
        DWORD size = sizeof name;
        if (RegEnumValueA(key.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const std::optional<DWORD> number = key.Number(name);
        values.push_back(name + ("=" + (number ? std::to_string(*number) : key.Text(name))));
    }
    std::ranges::sort(values);
    return values;
}

ServiceHandle OpenTestService(const std::string& name) {
    const ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    ServiceHandle service(OpenServiceA(manager.Get(), name.c_str(), SERVICE_ALL_ACCESS));
    REQUIRE_MESSAGE(service.Get(), name);
    return service;
}

}  // namespace

PortMonitor::PortMonitor(std::string name, const std::string& dllName)
    : name_(std::move(name)), dllName_(dllName.empty() ? ReplaceAll(name_, "/", "") + ".dll" : dllName) {
    // An earlier process of the same test may have installed it. A Wine with its 32-bit half may come with a
    // "Standard TCP/IP Port" monitor of its own, which knows no AddPort and must make way for ours.
    if (Key() && EqualsNoCase(Key().Text("Driver"), dllName_)) return;
    if (Key()) REQUIRE(DeleteMonitorA(nullptr, nullptr, name_.data()));
    REQUIRE(
        CopyFileA(BuildPath("tests\\support\\port_monitor.dll").c_str(), (SystemFolder() + dllName_).c_str(), TRUE));
    MONITOR_INFO_2A info{name_.data(), nullptr, dllName_.data()};
    REQUIRE(AddMonitorA(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
    REQUIRE(RegistryKey::Create(Key().Get(), kPortsKey, KEY_READ).Get());
}

std::string PortMonitor::IniSection() const {
    return "[SilentAddPort." + name_ + "]\r\nMonitorName=" + name_ + "\r\nDLLName=" + dllName_ + "\r\n";
}

void PortMonitor::UseOwnName(const std::string& name, bool told) const {
    REQUIRE(Key().SetText(kOwnNameValue, name));
    Key().DeleteValue(kNameUntoldValue);
    if (!told) REQUIRE(Key().SetNumber(kNameUntoldValue, 1));
}

void PortMonitor::FailWith(DWORD code) const {
    REQUIRE(Key().SetNumber(kFailureValue, code));
}

void PortMonitor::StopFailing() const {
    Key().DeleteValue(kFailureValue);
}

void PortMonitor::AddStrayPort(const std::string& name) const {
    REQUIRE(Key().SetText(kStrayPortValue, name));
}

void PortMonitor::Hold(bool held) const {
    REQUIRE((held ? Key().SetNumber(kHoldValue, 1) : Key().DeleteValue(kHoldValue)));
}

void PortMonitor::PutPort(const std::string& name, const std::string& address) const {
    const RegistryKey port = RegistryKey::Create(Key(kPortsKey).Get(), name, KEY_WRITE);
    REQUIRE(port.Get());
    if (address.empty()) return;
    PortData1 data{.dwVersion = 1, .dwProtocol = 1, .cbSize = sizeof data, .dwPortNumber = 9100};
    const std::wstring wideName = ToWide(name), wideAddress = ToWide(address);
    REQUIRE((wideName.size() < std::size(data.sztPortName) && wideAddress.size() < std::size(data.sztHostAddress)));
    std::ranges::copy(wideName, data.sztPortName);
    std::ranges::copy(wideAddress, data.sztHostAddress);
    REQUIRE(RegSetValueExA(port.Get(), kPortDataValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&data),
                           sizeof data) == ERROR_SUCCESS);
}

void PortMonitor::ListAs(const std::string& monitor) const {
    REQUIRE(Key().SetText(kListedAsValue, monitor));
}

Strings PortMonitor::Ports() const {
    return Key(kPortsKey).SubKeyNames();
}

Strings PortMonitor::PortValues(const std::string& port) const {
    return ValuesOf(Key(JoinPath(kPortsKey, port)));
}

PortData1 PortMonitor::PortData(const std::string& port) const {
    PortData1 data{};
    DWORD size = sizeof data;
    REQUIRE(RegQueryValueExA(Key(JoinPath(kPortsKey, port)).Get(), kPortDataValue, nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS);
    return data;
}

Strings PortMonitor::PendingRequest() const {
    return ValuesOf(Key("Install Port"));
}

RegistryKey PortMonitor::Key(const std::string& subKey) const {
    const std::string path = MonitorKeyPath(name_) + (subKey.empty() ? "" : "\\" + subKey);
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, path, KEY_ALL_ACCESS);
}

PortRequestBlock PortBlock(const std::string& protocol, const std::string& address, const std::string& portName,
                           const std::string& monitor) {
    PortRequestBlock block{};
    REQUIRE((SetFieldText(block.protocol, protocol) && SetFieldText(block.address, address) &&
             SetFieldText(block.portName, portName) && SetFieldText(block.monitor, monitor)));
    return block;
}

bool SpoolerHasPort(const std::string& name) {
    const auto names = QueryRecords<PORT_INFO_1A>([](auto... buffer) { return EnumPortsA(nullptr, 1, buffer...); },
                                                  [](const PORT_INFO_1A& port) { return TextOrEmpty(port.pName); });
    REQUIRE(names.has_value());
    return std::ranges::count(*names, name) > 0;
}

void AddTestPrinter(std::string name, std::string port) {
    char driverName[] = "Test Driver";
    char driverFile[] = "wineps.drv";
    char languageMonitor[] = "Test Language Monitor";
    char share[] = "SHARE";
    char processor[] = "WinPrint";
    char dataType[] = "RAW";
    DRIVER_INFO_3A driver{.cVersion = 3,
                          .pName = driverName,
                          .pDriverPath = driverFile,
                          .pDataFile = driverFile,
                          .pConfigFile = driverFile,
                          .pMonitorName = languageMonitor};
    REQUIRE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE*>(&driver)));
    PRINTER_INFO_2A info{.pPrinterName = name.data(),
                         .pShareName = share,
                         .pPortName = port.data(),
                         .pDriverName = driverName,
                         .pPrintProcessor = processor,
                         .pDatatype = dataType};
    const Owned<HANDLE, ClosePrinter> printer(AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
    REQUIRE(printer.Get());
}

DWORD StartTestService(const std::string& name) {
    StartServiceA(OpenTestService(name).Get(), 0, nullptr);
    REQUIRE(WaitUntil([&] { return ServiceProcessId(name) != 0; }));
    return ServiceProcessId(name);
}

DWORD ServiceProcessId(const std::string& name) {
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    REQUIRE(QueryServiceStatusEx(OpenTestService(name).Get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                                 sizeof status, &needed));
    return status.dwCurrentState == SERVICE_RUNNING ? status.dwProcessId : 0;
}

}  // namespace kw::test
