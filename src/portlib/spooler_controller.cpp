#include "portlib/spooler_controller.h"

#include <algorithm>
#include <utility>

#include "base/record_list.h"

namespace kw {
namespace {

constexpr char kSpooler[] = "Spooler";
constexpr DWORD kBrokenPipePauseMilliseconds = 2000;
constexpr DWORD kStartPauseMilliseconds = 100;

std::optional<std::vector<std::string>> ActiveDependants(SC_HANDLE service) {
    return QueryRecords<ENUM_SERVICE_STATUSA>(
        [&](BYTE* buffer, auto... sizes) {
            return EnumDependentServicesA(service, SERVICE_ACTIVE, reinterpret_cast<ENUM_SERVICE_STATUSA*>(buffer),
                                          sizes...);
        },
        [](const ENUM_SERVICE_STATUSA& dependant) { return TextOrEmpty(dependant.lpServiceName); });
}

bool IsStopping(SC_HANDLE service) {
    SERVICE_STATUS status;
    return QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_STOP_PENDING;
}

/// True when it runs.
bool Start(SC_HANDLE service) {
    for (int attempt = 0; attempt < kServiceAttempts; ++attempt) {
        // A service that is still stopping would answer "already running", and then stay down.
        if (IsStopping(service)) {
            Sleep(kServiceRetryMilliseconds);
            continue;
        }
        if (!StartServiceA(service, 0, nullptr)) {
            return GetLastError() == ERROR_SERVICE_ALREADY_RUNNING;
        }
        const std::optional<SERVICE_STATUS> status = WaitForServiceState(service, SERVICE_RUNNING);
        if (!status) return false;
        if (status->dwCurrentState == SERVICE_RUNNING) return true;
        if (status->dwWin32ExitCode == NO_ERROR) continue;
        if (!IsServiceNotReadyYet(status->dwWin32ExitCode)) return false;
        Sleep(kServiceRetryMilliseconds);
    }
    return false;
}

}  // namespace

bool CSpoolerController::StopSpooler() {
    const ServiceHandle spooler = Open(kSpooler);
    if (!spooler) return false;
    const std::optional<std::vector<std::string>> dependants = ActiveDependants(spooler.Get());
    return dependants && StopSpooler(*dependants);
}

bool CSpoolerController::StopSpooler(std::span<const std::string> dependants) {
    if (std::ranges::all_of(dependants, [&](const std::string& name) { return Stop(name); }) && Stop(kSpooler)) {
        return true;
    }
    StartStoppedServices();
    return false;
}

bool CSpoolerController::StartStoppedServices() {
    bool allRunning = true;
    // One that cannot be started must not keep the others down.
    for (const std::string& name : std::exchange(stopped_, {})) {
        Sleep(kStartPauseMilliseconds);
        const ServiceHandle service = Open(name);
        if (!service || !Start(service.Get())) allRunning = false;
    }
    return allRunning;
}

ServiceHandle CSpoolerController::Open(const std::string& name) const {
    return ServiceHandle(manager_ ? OpenServiceA(manager_.Get(), name.c_str(), SERVICE_ALL_ACCESS) : nullptr);
}

bool CSpoolerController::Stop(const std::string& name) {
    const ServiceHandle service = Open(name);
    if (!service) return false;
    if (SERVICE_STATUS answer; !ControlService(service.Get(), SERVICE_CONTROL_STOP, &answer)) {
        // The spooler may end before it has answered.
        if (GetLastError() != ERROR_BROKEN_PIPE || name != kSpooler) return false;
        Sleep(kBrokenPipePauseMilliseconds);
    }
    // Noted before the wait, because a service that is merely slow must be started again too.
    stopped_.insert(stopped_.begin(), name);
    const std::optional<SERVICE_STATUS> status = WaitForServiceState(service.Get(), SERVICE_STOPPED);
    return status && status->dwCurrentState == SERVICE_STOPPED;
}

}  // namespace kw
