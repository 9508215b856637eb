#include "base/install_guard.h"

#include <cstdint>

#include "base/handle.h"
#include "base/path.h"
#include "base/registry.h"
#include "base/text.h"

namespace kw {
namespace {

constexpr char kGuardName[] = "TARVO_KITWRIGHT";

bool IsNt4TerminalServer(const WindowsVersion& windows) {
    if (windows.release != WindowsRelease::Nt4) return false;
    const RegistryKey key =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\ProductOptions", KEY_READ);
    return ListContainsNoCase(key.TextList("ProductSuite"), "Terminal Server");
}

bool KnowsGlobalNames(const WindowsVersion& windows, bool isNt4TerminalServer) {
    constexpr DWORD kWindows2000 = 5;
    switch (windows.release) {
        case WindowsRelease::Win95:
        case WindowsRelease::Win98:
        case WindowsRelease::Me: return false;
        case WindowsRelease::Nt4: return isNt4TerminalServer;
        // A later system, or one before NT 4.0.
        case WindowsRelease::Other: return windows.major >= kWindows2000;
        default: return true;
    }
}

}  // namespace

std::string InstallGuardName(const WindowsVersion& windows, bool isNt4TerminalServer) {
    return KnowsGlobalNames(windows, isNt4TerminalServer) ? std::string("Global\\") + kGuardName : kGuardName;
}

std::string InstallGuardName() {
    const WindowsVersion windows = QueryWindowsVersion();
    return InstallGuardName(windows, IsNt4TerminalServer(windows));
}

std::optional<KernelHandle> ClaimInstallGuard() {
    SetLastError(ERROR_SUCCESS);
    KernelHandle guard(CreateMutexA(nullptr, FALSE, InstallGuardName().c_str()));
    // Access is denied when the mutex is another user's. Our handle would keep the mutex alive after the other
    // install has gone.
    if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_ACCESS_DENIED) return std::nullopt;
    return guard;
}

bool IsInstallRunning() {
    const KernelHandle guard(OpenMutexA(SYNCHRONIZE, FALSE, InstallGuardName().c_str()));
    // The guard of another user is there too, though its owner lets nobody else open it.
    return guard || GetLastError() == ERROR_ACCESS_DENIED;
}

std::string ImageMarkName(std::string_view imageFolder) {
    // A mutex's name may hold no backslash of its own, and a path may be longer than a name can be.
    uint32_t hash = 2166136261U;
    for (const char byte : ToUpper(WithoutBackslash(imageFolder))) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619U;
    }
    return InstallGuardName() + "_IMAGE_" + std::to_string(hash);
}

bool IsImageInUse(const std::string& imageFolder) {
    const KernelHandle mark(OpenMutexA(SYNCHRONIZE, FALSE, ImageMarkName(imageFolder).c_str()));
    // The mark of another user is there too, though its owner lets nobody else open it.
    return mark || GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace kw
