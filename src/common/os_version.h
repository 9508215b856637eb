#pragma once

#include <string>
#include <string_view>

#include "base/system.h"

namespace kw {

/// The families of Windows that the install tells apart. Windows 7 and later are `Unsupported`.
enum class OsKind { Unsupported = -1, Win9x = 0, Nt4 = 2, Win2k = 3 };

struct OsRow {
    WindowsRelease release;
    /// The system's name in `SupportOS` lists.
    const char* keyword;
    const char* displayName;
};

/// The row with this keyword, in any letter case; null when there is none.
const OsRow* FindOsRowByName(std::string_view keyword);

class COsVersionInfo {
public:
    explicit COsVersionInfo(WindowsVersion version = QueryWindowsVersion()) : version_(std::move(version)) {}

    OsKind GetOsKind() const;
    /// The keyword of the family: "Win95", "Winnt4" or "Win2k"; empty on an unsupported system.
    std::string GetOsKeyword() const;
    /// The name of the very release, with its service pack.
    std::string GetDisplayName() const;
    /// True when the keyword occurs anywhere in the text, in the same letter case.
    bool IsCurrentOsInList(std::string_view list) const;

    /// Whether ordinary users need to be granted access to the Run keys for a run to continue after a reboot.
    bool IsRunKeyAccessNeeded() const { return version_.release != WindowsRelease::Vista; }
    /// Always true on Windows 9x, which has no such rights, and always false on an unsupported system.
    bool IsAdmin() const;

private:
    WindowsVersion version_;
};

COsVersionInfo& GetOsVersionInfo();
void ReleaseOsVersionInfo();

/// True on a workstation of major version 6, where User Account Control stands between a user and the wizard.
bool IsVistaClient();

}  // namespace kw
