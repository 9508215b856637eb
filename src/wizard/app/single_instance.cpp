#include "wizard/app/single_instance.h"

#include "base/install_guard.h"
#include "base/system.h"
#include "wizard/app/main_frame.h"

namespace kw {
namespace {

void ActivateRunningInstance() {
    if (const HWND frame = FindWindowA(kMainFrameClass, nullptr)) SetForegroundWindow(FrontWindowOf(frame));
}

}  // namespace

bool ClaimSingleInstance(InstanceGuard& guard, const std::string& imageFolder, DWORD patience, OtherInstance other) {
    constexpr DWORD kRetryMilliseconds = 100;
    const std::string name = InstallGuardName();
    // Marked first, so that the image is in use whenever the guard is held.
    guard.image = KernelHandle(CreateMutexA(nullptr, FALSE, ImageMarkName(imageFolder).c_str()));
    const DWORD start = GetTickCount();
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        guard.install = KernelHandle(CreateMutexA(nullptr, FALSE, name.c_str()));
        // Access is denied when the mutex is another user's.
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_ACCESS_DENIED) {
            // The runner that unpacked a package counts its start only from here on.
            ReportClaim(imageFolder, GuardClaim::Held);
            return true;
        }
        // Our handle would keep the mutex alive after the other instance has gone.
        guard.install.Reset();
        if (GetTickCount() - start >= patience) break;
        Sleep(kRetryMilliseconds);
    }
    guard.image.Reset();
    ReportClaim(imageFolder, GuardClaim::TurnedAway);
    if (other == OtherInstance::BringToFront) ActivateRunningInstance();
    return false;
}

}  // namespace kw
