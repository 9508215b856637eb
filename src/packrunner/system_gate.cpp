#include "packrunner/system_gate.h"

#include "base/registry.h"

namespace kw {
namespace {

bool IsTerminalServerAppMode(const WindowsVersion& windows) {
    if (!(windows.suiteMask & VER_SUITE_TERMINAL)) return false;
    const RegistryKey key =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Terminal Server", KEY_READ);
    return key.Number("TSAppCompat").value_or(0) != 0;
}

}  // namespace

bool RunsPackages(const WindowsVersion& windows) {
    switch (windows.release) {
        case WindowsRelease::Win95:
        case WindowsRelease::Win98:
        case WindowsRelease::Me:
        case WindowsRelease::Nt4: return false;
        default: return !IsTerminalServerAppMode(windows);
    }
}

bool WizardRunsOn(const WindowsVersion& windows) {
    return windows.release != WindowsRelease::Other;
}

}  // namespace kw
