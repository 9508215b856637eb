#include "base/system.h"

#include <lmcons.h>

#include "base/text.h"

namespace kw {
namespace {

template <typename Query>
std::string QueryName(Query query) {
    DWORD size = 2 * UNLEN + 1;
    std::string name(size, '\0');
    return query(name.data(), &size) ? FieldText(name) : "";
}

}  // namespace

WindowsRelease ReleaseOf(DWORD platform, DWORD major, DWORD minor, DWORD build) {
    using enum WindowsRelease;
    if (platform == VER_PLATFORM_WIN32_WINDOWS && major == 4) {
        // Windows 9x repeats its version in the build number, and there Me stays Me under a compatibility setting.
        if (minor == 90 || LOBYTE(HIWORD(build)) == 90) return Me;
        if (minor == 10) return Win98;
        if (minor == 0) return Win95;
    }
    if (platform == VER_PLATFORM_WIN32_NT) {
        if (major == 4) return Nt4;
        if (major == 5 && minor == 0) return Win2000;
        if (major == 5 && minor == 1) return Xp;
        if (major == 5 && minor == 2) return Server2003;
        if (major == 6 && minor == 0) return Vista;
    }
    return Other;
}

WindowsVersion QueryWindowsVersion() {
    OSVERSIONINFOEXA info{sizeof info};
    auto* basic = reinterpret_cast<OSVERSIONINFOA*>(&info);
    if (!GetVersionExA(basic)) {
        // Systems before NT 4.0 SP6 know only the short record.
        info = {sizeof(OSVERSIONINFOA)};
        if (!GetVersionExA(basic)) return {};
    }
    return {ReleaseOf(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber),
            info.dwMajorVersion, FieldText(info.szCSDVersion), info.wProductType, info.wSuiteMask};
}

bool IsNtPlatform() {
    OSVERSIONINFOA version{sizeof version};
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

std::string ComputerName() {
    return QueryName(GetComputerNameA);
}

std::string LoggedOnUserName() {
    return QueryName(GetUserNameA);
}

std::string LocalTimeText() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return Format("%04d/%02d/%02d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                  now.wSecond);
}

std::string LoadOwnString(UINT number) {
    // A string resource has at most 4,097 characters, of two bytes each at worst.
    constexpr int kLongestText = 2 * 4097;
    std::string text(kLongestText + 1, '\0');
    return text.substr(0, LoadStringA(GetModuleHandleA(nullptr), number, text.data(), kLongestText + 1));
}

}  // namespace kw
