#include "portlib/system_ports.h"

#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <span>

#include "base/handle.h"
#include "base/path.h"
#include "base/registry.h"
#include "base/system.h"
#include "base/text.h"
#include "portlib/port_list.h"
#include "portlib/spooler_controller.h"

namespace kw {
namespace {

constexpr char kSpoolerLibrary[] = "WINSPOOL.DRV";

/// Unlike the wizard, the library does not count Windows Vista as `Win2k`.
enum class PortOsKind { Other, Win9x, Nt4, Win2k };

PortOsKind GetOsKind() {
    using enum WindowsRelease;
    const WindowsRelease release = QueryWindowsVersion().release;
    if (release == Win95 || release == Win98 || release == Me) return PortOsKind::Win9x;
    if (release == Win2000 || release == Xp || release == Server2003) return PortOsKind::Win2k;
    return release == Nt4 ? PortOsKind::Nt4 : PortOsKind::Other;
}

std::string NetworkPortName(const PortRequest& request) {
    return request.portName.empty() ? DerivePortName(request.address) : request.portName;
}

bool IsUsableNewName(const PortSnapshot& before, const std::string& name) {
    return !name.empty() && name.size() < kPortTextSize && !before.PortExists(name);
}

/// False, and nothing written, when the text and its terminator do not fit the zeroed field.
bool SetWideField(std::span<WCHAR> field, std::string_view text) {
    const std::wstring wide = ToWide(text);
    if (wide.size() >= field.size()) return false;
    std::ranges::copy(wide, field.begin());
    return true;
}

void CreateStandardTcpPort(const std::string& name, const std::string& address) {
    // Windows 9x and NT 4.0 have no such export, and a static import would stop the library from loading.
    const Library spooler(kSpoolerLibrary);
    const auto xcvData = spooler.Find<decltype(&XcvDataW)>("XcvDataW");
    std::optional<PortData1> data = MakePortData(name, address);
    if (!xcvData || !data) return;

    std::string monitorObject = std::string(",XcvMonitor ") + kStandardTcpMonitor;
    PRINTER_DEFAULTSA access{.DesiredAccess = SERVER_ACCESS_ADMINISTER};
    Owned<HANDLE, ClosePrinter> monitor;
    if (!OpenPrinterA(monitorObject.data(), monitor.Receive(), &access)) return;
    DWORD needed = 0;
    DWORD status = 0;
    xcvData(monitor.Get(), L"AddPort", reinterpret_cast<BYTE*>(&*data), sizeof *data, nullptr, 0, &needed, &status);
}

bool WriteLprEntry(const RegistryKey& port, const std::string& address) {
    constexpr DWORD kCommandTimeoutSeconds = 120;
    constexpr DWORD kDataTimeoutSeconds = 300;
    const bool written = port.SetNumber("EnableBannerPage", 0) && port.SetNumber("HpUxCompatibility", 0) &&
                         port.SetNumber("OldSunCompatibility", 0) && port.SetText("Printer Name", "") &&
                         port.SetText("Server Name", address);
    if (!written) return false;
    const RegistryKey timeouts = RegistryKey::Create(port.Get(), "Timeouts", KEY_WRITE);
    return timeouts.SetNumber("CommandTimeout", kCommandTimeoutSeconds) &&
           timeouts.SetNumber("DataTimeout", kDataTimeoutSeconds);
}

/// The LPR monitor of Windows NT 4.0 adds ports only through its dialog, but reads them from the registry at its start.
void CreateLprPort(const std::string& name, const std::string& address) {
    CSpoolerController spooler;
    if (!spooler.StopSpooler()) return;
    const RegistryKey ports =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, std::string(kMonitorsKey) + kLprMonitor + "\\Ports", KEY_ALL_ACCESS);
    if (ports && !WriteLprEntry(RegistryKey::Create(ports.Get(), name, KEY_WRITE), address)) ports.DeleteSubKey(name);
    spooler.StartStoppedServices();
}

std::optional<ListedPort> FindLocalPort() {
    for (const ListedPort& port : ListPorts().value_or(std::vector<ListedPort>())) {
        const std::string name = ToUpper(port.name);
        if (Contains(name, "LPT") || Contains(name, "COM") || Contains(name, "FILE")) return port;
    }
    return {};
}

void CreateLocalPort(std::string name) {
    const std::optional<ListedPort> local = FindLocalPort();
    if (!local || local->description.empty() || local->monitor.empty()) return;

    using AddPortExFn = BOOL(WINAPI*)(char* server, DWORD level, BYTE* info, char* monitor);
    const Library spooler(kSpoolerLibrary);
    const auto addPortEx = spooler.Find<AddPortExFn>("AddPortExA");
    if (!addPortEx) return;

    // The local monitor's name depends on the system's language, and one of its ports shows it in either field.
    PORT_INFO_1A info{name.data()};
    for (std::string monitor : {local->description, local->monitor, std::string("Local Port")}) {
        if (addPortEx(nullptr, 1, reinterpret_cast<BYTE*>(&info), monitor.data())) return;
    }
}

}  // namespace

std::string DerivePortName(std::string_view address) {
    if (address.empty()) return "";
    constexpr char kReplaced[] = "\\/:,;*?<>| ";
    std::string name(address);
    for (size_t at = FindAnyOf(name, kReplaced); at != kNotFound; at = FindAnyOf(name, kReplaced, at)) name[at] = '_';
    return name + (name.size() % 2 == 0 ? "_@" : "@");
}

std::optional<PortData1> MakePortData(std::string_view name, std::string_view address) {
    constexpr DWORD kRawProtocol = 1;
    constexpr DWORD kRawPortNumber = 9100;
    PortData1 data{};
    data.dwVersion = 1;
    data.dwProtocol = kRawProtocol;
    data.cbSize = sizeof data;
    data.dwPortNumber = kRawPortNumber;
    data.dwSNMPEnabled = TRUE;
    data.dwSNMPDevIndex = 1;
    SetWideField(data.sztSNMPCommunity, "public");
    if (!SetWideField(data.sztPortName, name) || !SetWideField(data.sztHostAddress, address)) return {};
    // What is too long for this field is a host name, which the monitor finds in the other one.
    SetWideField(data.sztIPAddress, address);
    return data;
}

PortOutcome AddStandardTcpPort(const PortRequest& request) {
    const PortSnapshot before;
    const std::string name = NetworkPortName(request);
    if (GetOsKind() == PortOsKind::Win2k && IsUsableNewName(before, name)) CreateStandardTcpPort(name, request.address);
    return before.Confirm(name, kStandardTcpMonitor);
}

PortOutcome AddLprPort(const PortRequest& request) {
    const PortSnapshot before;
    const std::string name = NetworkPortName(request);
    // The name becomes a registry key's, where a backslash would reach some other port's entry.
    if (GetOsKind() == PortOsKind::Nt4 && IsUsableNewName(before, name) && !Contains(name, "\\")) {
        CreateLprPort(name, request.address);
    }
    return before.Confirm(name, kLprMonitor);
}

PortOutcome AddUncPort(const PortRequest& request) {
    const std::string& name = request.portName.empty() ? request.address : request.portName;
    // The local monitor would take any other name for a file, and a name with a comma can serve no printer, whose
    // list of ports is split at commas.
    if (!IsSharePath(name)) return {ERROR_INVALID_PARAMETER};
    const PortSnapshot before;
    if (GetOsKind() != PortOsKind::Win9x && IsUsableNewName(before, name)) CreateLocalPort(name);
    return before.Confirm(name);
}

}  // namespace kw
