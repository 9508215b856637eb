#include "common/os_version.h"

#include <algorithm>

#include "base/singleton.h"
#include "base/text.h"
#include "common/account.h"

namespace kw {
namespace {

constexpr OsRow kOsTable[] = {
    {WindowsRelease::Win95, "Win95", "Microsoft Windows 95"},
    {WindowsRelease::Win98, "Win98", "Microsoft Windows 98"},
    {WindowsRelease::Nt4, "Winnt4", "Microsoft Windows NT4.0"},
    {WindowsRelease::Win2000, "Win2k", "Microsoft Windows 2000"},
    {WindowsRelease::Me, "Winme", "Microsoft Windows Me"},
    {WindowsRelease::Xp, "Winxp", "Microsoft Windows XP"},
    {WindowsRelease::Server2003, "Winnet", "Microsoft Windows Server 2003 family"},
    {WindowsRelease::Vista, "Winvista", "Microsoft Windows Vista"},
};

/// The oldest release of the same family, whose keyword stands for all of them.
WindowsRelease FirstOfFamily(WindowsRelease release) {
    using enum WindowsRelease;
    if (release == Win98 || release == Me) return Win95;
    if (release == Xp || release == Server2003 || release == Vista) return Win2000;
    return release;
}

const OsRow* RowOf(WindowsRelease release) {
    const OsRow* row = std::ranges::find(kOsTable, release, &OsRow::release);
    return row == std::end(kOsTable) ? nullptr : row;
}

}  // namespace

const OsRow* FindOsRowByName(std::string_view keyword) {
    for (const OsRow& row : kOsTable) {
        if (EqualsNoCase(row.keyword, keyword)) return &row;
    }
    return nullptr;
}

OsKind COsVersionInfo::GetOsKind() const {
    switch (FirstOfFamily(version_.release)) {
        case WindowsRelease::Win95: return OsKind::Win9x;
        case WindowsRelease::Nt4: return OsKind::Nt4;
        case WindowsRelease::Win2000: return OsKind::Win2k;
        default: return OsKind::Unsupported;
    }
}

std::string COsVersionInfo::GetOsKeyword() const {
    const OsRow* row = RowOf(FirstOfFamily(version_.release));
    return row ? row->keyword : "";
}

std::string COsVersionInfo::GetDisplayName() const {
    const OsRow* row = RowOf(version_.release);
    return row ? row->displayName + (" " + version_.servicePack) : "";
}

bool COsVersionInfo::IsCurrentOsInList(std::string_view list) const {
    return Contains(list, GetOsKeyword());
}

bool COsVersionInfo::IsAdmin() const {
    const OsKind kind = GetOsKind();
    return kind == OsKind::Win9x || (kind != OsKind::Unsupported && TokenHasAdministrators().value_or(false));
}

COsVersionInfo& GetOsVersionInfo() {
    return Singleton<COsVersionInfo>::Get();
}

void ReleaseOsVersionInfo() {
    Singleton<COsVersionInfo>::Release();
}

bool IsVistaClient() {
    const WindowsVersion version = QueryWindowsVersion();
    return version.major == 6 && version.productType == VER_NT_WORKSTATION;
}

}  // namespace kw
