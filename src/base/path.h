// Windows paths as text. Either kind of slash separates; a 0x5C inside a double-byte character does not.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kw {

/// The path up to and including its last separator; empty when it has none.
std::string FolderOf(std::string_view path);
/// The path after its last separator.
std::string FileNameOf(std::string_view path);
/// The file name from its last dot on; empty when it has none.
std::string ExtensionOf(std::string_view path);
std::string WithoutExtension(std::string_view path);
/// The folder above, with its trailing backslash. `folder` may end in one or not.
std::string ParentFolder(std::string_view folder);

/// An empty folder stays empty.
std::string WithBackslash(std::string_view folder);
std::string WithoutBackslash(std::string_view folder);
std::string JoinPath(std::string_view folder, std::string_view name);

/// What MAX_PATH limits in a path given to the NT family: its characters, as the ANSI functions turn it into Unicode
/// first, so that a double-byte character counts once.
size_t NtPathLength(std::string_view path);
/// The same on this system: Windows 9x counts bytes.
size_t PathLength(std::string_view path);

std::string Quote(std::string_view text);
/// The text without the double quotes that enclose it, if any do.
std::string Unquote(std::string_view text);

/// True for "C:..." and for a path that begins with two backslashes.
bool HasDriveOrShare(std::string_view path);
/// True for "\\server\share": a server and a share name, neither of them blank, and no comma, which neither kind of
/// name can hold. "." and "?" are no servers: they begin the names of devices and of long paths.
bool IsSharePath(std::string_view path);
/// True when the path depends on no current folder or drive: "C:\..." or "\\server\...".
bool IsAbsolutePath(std::string_view path);
/// True when the path, once "." and ".." are resolved, is the root of a drive or share.
bool IsRootFolder(std::string_view path);
/// True when `path` is `folder` or lies below it.
bool IsInsideFolder(std::string_view path, std::string_view folder);
/// The path from the current folder, with "." and ".." resolved; empty when the system refuses it.
std::string AbsolutePath(std::string_view path);

/// The file of a loaded DLL.
std::string ModulePath(HMODULE module);
/// The file of the running program.
std::string ProgramPath();
/// The folders below end in a backslash; they are empty when the system does not tell them.
std::string ProgramFolder();
std::string TempFolder();
std::string WindowsFolder();
std::string SystemFolder();
std::string CurrentFolder();

/// Puts the current folder back when it goes out of scope.
class CurrentFolderGuard {
public:
    CurrentFolderGuard() = default;
    /// Also makes `folder` the current one.
    explicit CurrentFolderGuard(const std::string& folder);
    CurrentFolderGuard(const CurrentFolderGuard&) = delete;
    CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;
    ~CurrentFolderGuard();

private:
    std::string previous_ = CurrentFolder();
};

}  // namespace kw
