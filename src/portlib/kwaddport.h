// The interface of KWAddport.dll, which adds printer ports. Texts are in the ANSI code page, the caller owns every
// buffer, and calls must not overlap.
#pragma once

#include <windows.h>

#include <cstddef>

namespace kw {

inline constexpr char kProtocolTcp[] = "TCPF";
inline constexpr char kProtocolIpp[] = "IPP";
inline constexpr char kProtocolLpr[] = "LPR";
inline constexpr char kProtocolUnc[] = "UNC";

/// The system's own monitors.
inline constexpr char kStandardTcpMonitor[] = "Standard TCP/IP Port";
inline constexpr char kLprMonitor[] = "LPR Port";

/// Below HKEY_LOCAL_MACHINE; each monitor has a subkey of its name, which most keep their ports below.
inline constexpr char kMonitorsKey[] = "System\\CurrentControlSet\\Control\\Print\\Monitors\\";

/// The width of the long fields, and of the buffer that receives a port's name.
inline constexpr size_t kPortTextSize = 1023;
/// The width of each buffer of `KWGetPortMonitors`.
inline constexpr size_t kMonitorNameSize = 260;

struct PortRequestBlock {
    char protocol[32];
    /// A host name, an IP address or the path of a share.
    char address[kPortTextSize];
    /// Empty lets the monitor or the library name the port.
    char portName[kPortTextSize];
    /// Not passed on to any monitor.
    char queueOrModel[64];
    /// The monitor that `KWAddPort` should prefer.
    char monitor[64];
};
static_assert(sizeof(PortRequestBlock) == 2206);

/// The values that a maker's monitor gets besides the request, exactly as they stand here. A TCP request needs only
/// the first two fields to exist.
struct PortExtraSettings {
    char noCreateSameAddress[kPortTextSize];
    /// `QueueName` of a TCP request, `IPPUserName` of an IPP request.
    char queueOrUserName[kPortTextSize];
    char userPassword[kPortTextSize];
    /// The five proxy fields count only when this is "YES".
    char useProxy[kPortTextSize];
    char proxyAddress[kPortTextSize];
    char proxyPortNo[kPortTextSize];
    char proxyUserName[kPortTextSize];
    char proxyUserPassword[kPortTextSize];
    char proxyHttpVersion[kPortTextSize];
    char timeout[kPortTextSize];
    char retry[kPortTextSize];
};
static_assert(sizeof(PortExtraSettings) == 11'253);

/// Which of the extra settings a request has.
enum class PortKind : int { Tcp = 1, Ipp = 2 };

/// PORT_DATA_1 of the Standard TCP/IP monitor, which the compiler's headers lack.
struct PortData1 {
    WCHAR sztPortName[64];
    DWORD dwVersion;
    DWORD dwProtocol;
    DWORD cbSize;
    DWORD dwReserved;
    WCHAR sztHostAddress[49];
    WCHAR sztSNMPCommunity[33];
    DWORD dwDoubleSpool;
    WCHAR sztQueue[33];
    WCHAR sztIPAddress[16];
    BYTE Reserved[540];
    DWORD dwPortNumber;
    DWORD dwSNMPEnabled;
    DWORD dwSNMPDevIndex;
};
static_assert(sizeof(PortData1) == 964);

/// What the exports return, besides a monitor's own error code and a registry status.
enum PortResult : int {
    kPortDone = 0,
    kPortIniMissing = 2,
    kPortIniUnreadable = 30,
    /// A [SilentAddPort.] section lacks `MonitorName` or `DLLName`.
    kPortIniIncomplete = 87,
    /// A port of the asked name exists, but of another monitor than the one that would make it.
    kPortOfOtherMonitor = ERROR_ALREADY_EXISTS,
    kPortNotCreated = 1003,
    /// No supported monitor is installed, or its DLL cannot be loaded; the last error says why.
    kPortMonitorMissing = 1157,
};

// The four adding functions write `portName` only when they return 0. A port that exists already counts as added
// when it is of the monitor that the function would make it with; `KWAddUNCPort` takes any, and `KWAddPort`, asked
// for no monitor that is supported and installed, a port of any that is. They wait about five seconds for a port
// that does not appear.
extern "C" {

/// Hands the request to one of the monitors that "kw.ini", beside the running program, lists. With `doAdd` 0 the
/// request is only left for the monitor, until `KWDeleteRegPort`, and no name is returned.
int KWAddPort(const PortRequestBlock* request, char* portName, int unused, PortKind kind,
              const PortExtraSettings* extra, int doAdd);
/// Windows 2000, XP and Server 2003 only.
int KWAddStandardTCPPort(const PortRequestBlock* request, char* portName, int unused1, int unused2);
/// Windows NT 4.0 only. Restarts the spooler.
int KWAddLPRPort(const PortRequestBlock* request, char* portName, int unused1, int unused2);
/// Not on Windows 9x. The name, or else the address, must be a share's, "\\server\share", or the answer is 87
/// (ERROR_INVALID_PARAMETER) at once.
int KWAddUNCPort(const PortRequestBlock* request, char* portName);

/// Removes a request that was left for a monitor. Returns the status of opening the monitor's registry key.
int KWDeleteRegPort(const char* monitor);
/// The monitors that "kw.ini" lists, installed or not. Ask for the count with `names` null, then pass as many buffers.
/// With an incomplete section (87) the count and names are those of the sections before it. A buffer that is null
/// gives 87 with the count 0 and nothing written.
int KWGetPortMonitors(char** names, int* count);
}

}  // namespace kw
