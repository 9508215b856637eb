#include "wizard/app/single_instance.h"

#include <utility>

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
    // Marked first, so that the image is in use whenever the guard is held.
    guard.image = KernelHandle(CreateMutexA(nullptr, FALSE, ImageMarkName(imageFolder).c_str()));
    const DWORD start = GetTickCount();
    for (;;) {
        if (std::optional<KernelHandle> install = ClaimInstallGuard()) {
            guard.install = std::move(*install);
            return true;
        }
        if (GetTickCount() - start >= patience) break;
        Sleep(kRetryMilliseconds);
    }
    guard.image.Reset();
    if (other == OtherInstance::BringToFront) ActivateRunningInstance();
    return false;
}

}  // namespace kw
