#include "base/service.h"

#include <cstdint>

namespace kw {

std::optional<SERVICE_STATUS> WaitForServiceState(SC_HANDLE service, DWORD state) {
    constexpr DWORD kPollMilliseconds = 500;
    SERVICE_STATUS status;
    if (!QueryServiceStatus(service, &status)) return {};
    const uint64_t allowed = uint64_t{status.dwWaitHint} * 3 / 2 + 100;
    for (uint64_t waited = 0; status.dwCurrentState != state && waited < allowed; waited += kPollMilliseconds) {
        Sleep(kPollMilliseconds);
        if (!QueryServiceStatus(service, &status)) return {};
    }
    return status;
}

bool IsServiceNotReadyYet(DWORD exitCode) {
    return exitCode == ERROR_INVALID_ACCESS || exitCode == ERROR_SERVICE_NEVER_STARTED;
}

}  // namespace kw
