// What the system says about itself.
#pragma once

#include <windows.h>

#include <string>

namespace kw {

enum class WindowsRelease { Win95, Win98, Me, Nt4, Win2000, Xp, Server2003, Vista, Other };

struct WindowsVersion {
    WindowsRelease release = WindowsRelease::Other;
    DWORD major = 0;
    std::string servicePack;
    /// These two stay 0 on systems before NT 4.0 SP6.
    BYTE productType = 0;
    WORD suiteMask = 0;
};

WindowsRelease ReleaseOf(DWORD platform, DWORD major, DWORD minor, DWORD build);
WindowsVersion QueryWindowsVersion();
/// False on Windows 95, 98 and Me, which have the wide functions as stubs at best.
bool IsNtPlatform();

/// Empty when the system does not tell.
std::string ComputerName();
std::string LoggedOnUserName();

/// The local time as "2008/01/31 23:59:59".
std::string LocalTimeText();

/// A text of the running program's string table; empty when it has none of that number.
std::string LoadOwnString(UINT number);

}  // namespace kw
