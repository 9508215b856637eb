#include "wizard/app/single_instance.h"

#include "base/registry.h"
#include "base/system.h"
#include "base/text.h"
#include "common/os_version.h"
#include "wizard/app/main_frame.h"

namespace kw {
namespace {

bool ProductSuiteContains(std::string_view suite) {
    const RegistryKey key =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\ProductOptions", KEY_READ);
    return ListContainsNoCase(key.TextList("ProductSuite"), suite);
}

bool IsTerminalServer() {
    const OsKind kind = GetOsVersionInfo().GetOsKind();
    if (kind == OsKind::Nt4) return ProductSuiteContains("Terminal Server");
    const WindowsVersion version = QueryWindowsVersion();
    return kind == OsKind::Win2k && version.productType == VER_NT_SERVER && (version.suiteMask & VER_SUITE_TERMINAL);
}

void ActivateRunningInstance() {
    if (const HWND frame = FindWindowA(kMainFrameClass, nullptr)) SetForegroundWindow(FrontWindowOf(frame));
}

}  // namespace

bool ClaimSingleInstance(KernelHandle& mutex, DWORD patience, OtherInstance other) {
    constexpr DWORD kRetryMilliseconds = 100;
    // Only a terminal server has sessions to span, and other systems before Windows 2000 refuse the backslash.
    const char* name = IsTerminalServer() ? "Global\\TARVO_KITWRIGHT" : "TARVO_KITWRIGHT";
    const DWORD start = GetTickCount();
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        mutex = KernelHandle(CreateMutexA(nullptr, FALSE, name));
        // Access is denied when the mutex is another user's.
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_ACCESS_DENIED) return true;
        // Our handle would keep the mutex alive after the other instance has gone.
        mutex.Reset();
        if (GetTickCount() - start >= patience) break;
        Sleep(kRetryMilliseconds);
    }
    if (other == OtherInstance::BringToFront) ActivateRunningInstance();
    return false;
}

}  // namespace kw
