#pragma once

#include <windows.h>

#include <winsvc.h>

#include <optional>

#include "base/handle.h"

namespace kw {

using ServiceHandle = Owned<SC_HANDLE, CloseServiceHandle>;

/// Polls every 500 ms until the service is in `state`, for at most 1.5 times its wait hint plus 100 ms. Returns the
/// last status seen, or nothing when the service cannot be queried.
std::optional<SERVICE_STATUS> WaitForServiceState(SC_HANDLE service, DWORD state);

/// True for the exit codes with which a service reports that it is not ready yet, early in the system's start.
bool IsServiceNotReadyYet(DWORD exitCode);

/// How often, and how far apart, a service that is not ready is tried.
inline constexpr int kServiceAttempts = 5;
inline constexpr DWORD kServiceRetryMilliseconds = 3000;

}  // namespace kw
