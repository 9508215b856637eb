#include "base/path.h"

#include <windows.h>

#include "base/handle.h"
#include "base/system.h"
#include "base/text.h"

namespace kw {
namespace {

constexpr std::string_view kSeparators = "\\/";

bool EndsWithSeparator(std::string_view path) {
    return !path.empty() && FindLastOf(path, kSeparators) == path.size() - 1;
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z');
}

/// Calls `fill(buffer, size)`, which answers as the system's path functions do, with a buffer that is large enough.
template <typename Fill>
std::string QueryPath(Fill fill) {
    constexpr DWORD kLongestPath = 0x10000;
    for (DWORD size = MAX_PATH + 1; size < 2 * kLongestPath; size *= 2) {
        std::string path(size, '\0');
        const DWORD length = fill(path.data(), size);
        if (length == 0) break;
        if (length < size - 1) return FieldText(path);
    }
    return {};
}

}  // namespace

std::string FolderOf(std::string_view path) {
    const size_t separator = FindLastOf(path, kSeparators);
    return separator == kNotFound ? "" : std::string(path.substr(0, separator + 1));
}

std::string FileNameOf(std::string_view path) {
    return std::string(path.substr(FolderOf(path).size()));
}

std::string ExtensionOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    const size_t dot = FindLast(name, ".");
    return dot == kNotFound ? "" : name.substr(dot);
}

std::string WithoutExtension(std::string_view path) {
    return std::string(path.substr(0, path.size() - ExtensionOf(path).size()));
}

std::string ParentFolder(std::string_view folder) {
    return FolderOf(WithoutBackslash(folder));
}

std::string WithBackslash(std::string_view folder) {
    return std::string(folder) + (folder.empty() || EndsWithSeparator(folder) ? "" : "\\");
}

std::string WithoutBackslash(std::string_view folder) {
    if (EndsWithSeparator(folder)) folder.remove_suffix(1);
    return std::string(folder);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    return WithBackslash(folder).append(name);
}

size_t NtPathLength(std::string_view path) {
    return ToWide(path).size();
}

size_t PathLength(std::string_view path) {
    return IsNtPlatform() ? NtPathLength(path) : path.size();
}

std::string Quote(std::string_view text) {
    return std::string("\"").append(text).append("\"");
}

std::string Unquote(std::string_view text) {
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    return std::string(quoted ? text.substr(1, text.size() - 2) : text);
}

bool HasDriveOrShare(std::string_view path) {
    return HasDrive(path) || path.starts_with("\\\\");
}

bool IsSharePath(std::string_view path) {
    if (!path.starts_with("\\\\") || Contains(path, ",")) return false;
    const std::vector<std::string> names = SplitExactly(ReplaceAll(path.substr(2), "/", "\\"), '\\');
    return names.size() == 2 && !Trim(names[0]).empty() && !Trim(names[1]).empty() && names[0] != "." &&
           names[0] != "?";
}

bool IsAbsolutePath(std::string_view path) {
    return path.starts_with("\\\\") || (HasDrive(path) && FindAnyOf(path, kSeparators) == 2);
}

bool IsRootFolder(std::string_view path) {
    const std::string absolute = AbsolutePath(path);
    // "\\server\share" has two names, as has "\\?\C:"; "\\?\UNC\server\share" has four.
    const size_t rootNames = StartsWithNoCase(absolute, "\\\\?\\UNC\\") ? 4 : absolute.starts_with("\\\\") ? 2 : 1;
    return !absolute.empty() && SplitString(absolute, '\\').size() <= rootNames;
}

bool IsInsideFolder(std::string_view path, std::string_view folder) {
    const std::string outer = WithBackslash(AbsolutePath(folder));
    return !outer.empty() && StartsWithNoCase(WithBackslash(AbsolutePath(path)), outer);
}

std::string AbsolutePath(std::string_view path) {
    if (path.empty()) return {};
    const std::string given(path);
    char* fileName = nullptr;
    return QueryPath(
        [&](char* buffer, DWORD size) { return GetFullPathNameA(given.c_str(), size, buffer, &fileName); });
}

std::string ModulePath(HMODULE module) {
    return QueryPath([&](char* buffer, DWORD size) { return GetModuleFileNameA(module, buffer, size); });
}

std::string ProgramPath() {
    return ModulePath(nullptr);
}

std::string ProgramFolder() {
    return FolderOf(ProgramPath());
}

std::string TempFolder() {
    const std::string folder = QueryPath([](char* buffer, DWORD size) { return GetTempPathA(size, buffer); });
    // TEMP is often set in a batch file, where a stray blank becomes part of the value.
    return WithBackslash(Trim(WithoutBackslash(folder)));
}

std::string WindowsFolder() {
    return WithBackslash(QueryPath(GetWindowsDirectoryA));
}

std::string SystemFolder() {
    return WithBackslash(QueryPath(GetSystemDirectoryA));
}

std::string CurrentFolder() {
    return WithBackslash(QueryPath([](char* buffer, DWORD size) { return GetCurrentDirectoryA(size, buffer); }));
}

CurrentFolderGuard::CurrentFolderGuard(const std::string& folder) {
    SetCurrentDirectoryA(folder.c_str());
}

CurrentFolderGuard::~CurrentFolderGuard() {
    const LastErrorGuard lastError;
    SetCurrentDirectoryA(previous_.c_str());
}

}  // namespace kw
