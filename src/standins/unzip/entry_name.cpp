#include "standins/unzip/entry_name.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/path.h"
#include "base/text.h"

namespace kw::zip {
namespace {

bool IsDeviceName(std::string_view name) {
    // A device stays one with any extension, and with blanks before that.
    const std::string stem = ToUpper(TrimRight(name.substr(0, Find(name, "."))));
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"}) {
        if (stem == device) return true;
    }
    // The superscripts of Western code pages count as digits here.
    constexpr std::string_view kPortNumbers = "123456789\xB9\xB2\xB3";
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           kPortNumbers.find(stem.back()) != kNotFound;
}

bool IsPlainName(std::string_view name) {
    // Windows drops dots and blanks at the end of a name, so this also covers ".." and all that would turn into it.
    if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
    if (std::ranges::any_of(name, [](unsigned char byte) { return byte < ' '; })) return false;
    return FindAnyOf(name, "<>:\"|?*") == kNotFound && !IsDeviceName(name);
}

/// In a broken character the system might see a separator where we see none.
bool IsValidText(std::string_view text) {
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) >
           0;
}

}  // namespace

std::optional<std::string> SafeRelativePath(std::string_view name) {
    // The runner's system counts a path's characters, so a double-byte name may have more bytes than MAX_PATH.
    if (!IsValidText(name) || NtPathLength(name) >= MAX_PATH) return {};
    std::string path = ReplaceAll(name, "/", "\\");
    std::vector<std::string> names = SplitExactly(path, '\\');
    if (names.size() > 1 && names.back().empty()) names.pop_back();
    if (!std::ranges::all_of(names, IsPlainName)) return {};
    return path;
}

std::optional<std::string> AnsiNameOf(std::string_view utf8Name) {
    const int size = static_cast<int>(utf8Name.size());
    std::wstring wide(size, L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8Name.data(), size, wide.data(), size));
    // For a missing character the system puts in one that looks alike, which may be a slash or a dot.
    std::string name = ToAnsi(wide);
    if (ToWide(name) != wide) return {};
    return name;
}

}  // namespace kw::zip
