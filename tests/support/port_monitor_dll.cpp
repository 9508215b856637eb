// A port monitor for Wine's spooler, which has none for the network. It plays a maker's monitor (AddPort), the
// Standard TCP/IP monitor (XcvData) and the LPR monitor (whose ports are simply the subkeys of "Ports").
// The spooler does not tell a monitor which one is meant, so each installed monitor is a copy of this file.
#include <windows.h>

#include <shlwapi.h>
#include <winspool.h>
// This one needs <winspool.h> before it.
#include <winsplp.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/path.h"
#include "base/registry.h"
#include "base/text.h"
#include "support/port_monitor_keys.h"

namespace kw::test {
namespace {

std::string monitorName;

RegistryKey OpenKey(const std::string& subKey = "") {
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, WithoutBackslash(JoinPath(MonitorKeyPath(monitorName), subKey)),
                             KEY_ALL_ACCESS);
}

RegistryKey CreatePortKey(const std::string& name) {
    return RegistryKey::Create(OpenKey(kPortsKey).Get(), name, KEY_ALL_ACCESS);
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

/// Does what the test asked for before a port is made, and returns the error that it asked for.
std::optional<DWORD> BeginAdding() {
    const RegistryKey settings = OpenKey();
    while (settings.HasValue(kHoldValue)) Sleep(20);
    if (settings.HasValue(kStrayPortValue)) CreatePortKey(settings.Text(kStrayPortValue));
    // Real monitors do so too.
    SetCurrentDirectoryA(SystemFolder().c_str());
    return settings.Number(kFailureValue);
}

BOOL WINAPI ListPorts(LPWSTR, DWORD level, BYTE* buffer, DWORD size, DWORD* needed, DWORD* count) {
    // PORT_INFO_1W is the first member of PORT_INFO_2W.
    const size_t recordSize = level == 1 ? sizeof(PORT_INFO_1W) : sizeof(PORT_INFO_2W);
    const std::vector<std::string> ports = OpenKey(kPortsKey).SubKeyNames();
    // The spooler copies the texts of each record and sizes its buffer by our answer, so records share no text.
    const std::string listedAs = OpenKey().Text(kListedAsValue);
    const std::wstring monitor = ToWide(listedAs.empty() ? monitorName : listedAs) + L'\0';
    std::wstring texts;
    for (const std::string& port : ports) texts += ToWide(port) + L'\0' + monitor + monitor;
    const size_t textBytes = texts.size() * sizeof(WCHAR);
    *count = 0;
    *needed = static_cast<DWORD>(ports.size() * recordSize + textBytes);
    if (size < *needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (ports.empty()) return TRUE;

    auto* next = static_cast<WCHAR*>(std::memcpy(buffer + ports.size() * recordSize, texts.data(), textBytes));
    const auto take = [&] { return std::exchange(next, next + lstrlenW(next) + 1); };
    for (; *count < ports.size(); ++*count) {
        const PORT_INFO_2W record{take(), take(), take(), PORT_TYPE_WRITE};
        std::memcpy(buffer + *count * recordSize, &record, recordSize);
    }
    return TRUE;
}

BOOL WINAPI AddRequestedPort(LPWSTR, HWND, LPWSTR) {
    const RegistryKey request = OpenKey("Install Port");
    if (!request) return Fail(ERROR_CANCELLED);
    if (const std::optional<DWORD> failure = BeginAdding()) {
        static_cast<void>(request.SetNumber("ErrorCode", *failure));
        return Fail(ERROR_CAN_NOT_COMPLETE);
    }

    const RegistryKey settings = OpenKey();
    std::string name = settings.Text(kOwnNameValue);
    if (name.empty()) name = request.Text("PortName");
    if (name.empty()) name = "KW_" + request.Text("Address");
    if (SHCopyKeyA(request.Get(), nullptr, CreatePortKey(name).Get(), 0) != ERROR_SUCCESS) return FALSE;
    return settings.HasValue(kNameUntoldValue) || request.SetText("PortName", name);
}

BOOL WINAPI RemovePort(LPWSTR, HWND, LPWSTR name) {
    if (const std::optional<DWORD> failure = OpenKey().Number(kFailureValue)) return Fail(*failure);
    return OpenKey(kPortsKey).DeleteSubKey(ToAnsi(name)) || Fail(ERROR_UNKNOWN_PORT);
}

/// The handle holds what was opened: the monitor, or one of its ports.
BOOL WINAPI OpenXcv(LPCWSTR object, ACCESS_MASK access, HANDLE* handle) {
    if (!(access & SERVER_ACCESS_ADMINISTER)) return Fail(ERROR_ACCESS_DENIED);
    *handle = new std::string(ToAnsi(object));
    return TRUE;
}

constexpr DWORD kPortDataSize = 964;

DWORD AddXcvPort(const BYTE* input, DWORD size) {
    if (size != kPortDataSize) return ERROR_INVALID_PARAMETER;
    if (const std::optional<DWORD> failure = BeginAdding()) return *failure;
    // The record begins with the port's name.
    const RegistryKey port = CreatePortKey(ToAnsi(reinterpret_cast<const WCHAR*>(input)));
    return RegSetValueExA(port.Get(), kPortDataValue, 0, REG_BINARY, input, size);
}

/// The record that made the opened port. The request is a CONFIG_INFO_DATA_1 of version 1.
DWORD GetXcvPortData(const std::string& port, const BYTE* input, DWORD size, BYTE* output, DWORD outputSize,
                     DWORD* needed) {
    constexpr DWORD kConfigInfoSize = 132;
    constexpr size_t kVersionOffset = 128;
    if (size != kConfigInfoSize || *reinterpret_cast<const DWORD*>(input + kVersionOffset) != 1) {
        return ERROR_INVALID_PARAMETER;
    }
    *needed = kPortDataSize;
    if (outputSize < kPortDataSize) return ERROR_INSUFFICIENT_BUFFER;
    DWORD read = outputSize;
    return RegQueryValueExA(OpenKey(std::string(kPortsKey) + "\\" + port).Get(), kPortDataValue, nullptr, nullptr,
                            output, &read);
}

DWORD WINAPI HandleXcvData(HANDLE handle, LPCWSTR command, BYTE* input, DWORD size, BYTE* output, DWORD outputSize,
                           DWORD* needed) {
    const std::wstring_view name(command);
    if (name == L"AddPort") return AddXcvPort(input, size);
    if (name == L"GetConfigInfo") {
        return GetXcvPortData(*static_cast<std::string*>(handle), input, size, output, outputSize, needed);
    }
    return ERROR_INVALID_PARAMETER;
}

BOOL WINAPI CloseXcv(HANDLE handle) {
    delete static_cast<std::string*>(handle);
    return TRUE;
}

}  // namespace

extern "C" __declspec(dllexport) MONITOREX* WINAPI InitializePrintMonitor(LPWSTR registryRoot) {
    // The name may hold a forward slash.
    const std::string root = ToAnsi(registryRoot);
    monitorName = root.substr(FindLast(root, "\\") + 1);
    static MONITOREX table{sizeof(MONITOR),
                           {.pfnEnumPorts = ListPorts,
                            .pfnAddPort = AddRequestedPort,
                            .pfnDeletePort = RemovePort,
                            .pfnXcvOpenPort = OpenXcv,
                            .pfnXcvDataPort = HandleXcvData,
                            .pfnXcvClosePort = CloseXcv}};
    return &table;
}

}  // namespace kw::test
