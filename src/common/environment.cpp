// Apart from app_context.cpp so that the launcher, which needs none of this, does not import the network DLLs.
#include "common/environment.h"

#include <windows.h>

#include <iphlpapi.h>
#include <winsock.h>

#include <algorithm>
#include <array>
#include <span>

#include "base/handle.h"
#include "base/path.h"
#include "base/system.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/command_line.h"
#include "common/os_version.h"

namespace kw {
namespace {

std::vector<std::string> QueryAddresses() {
    // Windows 95 may have no IP helper, and a static import would keep the wizard from starting there at all.
    const Library ipHelper("iphlpapi.dll");
    const auto getIpAddrTable = ipHelper.Find<decltype(&GetIpAddrTable)>("GetIpAddrTable");
    if (!getIpAddrTable) return {};

    ULONG size = sizeof(MIB_IPADDRTABLE);
    std::vector<BYTE> buffer(size);
    const auto table = [&] { return reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data()); };
    DWORD result = getIpAddrTable(table(), &size, FALSE);
    if (result == ERROR_INSUFFICIENT_BUFFER) {
        buffer.resize(size);
        result = getIpAddrTable(table(), &size, FALSE);
    }
    if (result != NO_ERROR) {
        MessageBoxA(nullptr, "Call to GetIpAddrTable failed.", nullptr, MB_OK);
        return {};
    }

    std::vector<std::string> addresses;
    for (const MIB_IPADDRROW& row : std::span(&table()->table[0], table()->dwNumEntries)) {
        in_addr address{};
        address.s_addr = row.dwAddr;
        addresses.emplace_back(inet_ntoa(address));
    }
    std::erase(addresses, "127.0.0.1");
    return addresses;
}

// The result is not looked at: after a broken section of its file the library still gives the monitors before it,
// and those are the ones that it hands ports to.
std::vector<std::string> QueryPortMonitors(const std::string& libraryPath) {
    const Library library(libraryPath);
    const auto getPortMonitors = library.Find<int (*)(char** names, int* count)>("KWGetPortMonitors");
    int count = 0;
    if (!getPortMonitors) return {};
    getPortMonitors(nullptr, &count);
    if (count <= 0) return {};

    std::vector<std::array<char, MAX_PATH>> buffers(count);
    std::vector<char*> pointers;
    for (auto& buffer : buffers) pointers.push_back(buffer.data());
    getPortMonitors(pointers.data(), &count);
    // A file that lost a section between the two calls leaves buffers empty, and an empty name is no monitor.
    buffers.resize(std::min(static_cast<size_t>(count), buffers.size()));

    std::vector<std::string> names;
    for (const auto& buffer : buffers) names.push_back(FieldText(buffer));
    return names;
}

}  // namespace

void CAppContext::CollectEnvironment() {
    systemDrive_ = WindowsFolder().substr(0, 2);
    tempFolder_ = TempFolder();
    userIsAdmin_ = GetOsVersionInfo().IsAdmin();
    machineName_ = ComputerName();
    runUserName_ = GetCommandLineInfo().GetDuplicationArgument();
    if (runUserName_.empty()) runUserName_ = LoggedOnUserName();
    addresses_ = QueryAddresses();
    portMonitors_ = QueryPortMonitors(programFolder_ + kPortLibraryFile);
}

bool IsTcpIpAvailable() {
    constexpr WORD kVersion = MAKEWORD(1, 1);
    WSADATA data;
    if (WSAStartup(kVersion, &data) != 0) return false;
    if (data.wVersion != kVersion) {
        WSACleanup();
        return false;
    }

    const SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe == INVALID_SOCKET) return false;
    const sockaddr_in anyAddress{AF_INET};
    const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&anyAddress), sizeof anyAddress) == 0;
    closesocket(probe);
    return bound;
}

}  // namespace kw
