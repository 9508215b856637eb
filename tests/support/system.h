// What every test needs: files, waiting, other Windows versions and other processes.
#pragma once

#include <windows.h>

#include <doctest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle.h"

namespace kw::test {

using Strings = std::vector<std::string>;

/// Generous, because it is only ever used up by a test that fails.
inline constexpr DWORD kDeadline = 60'000;

/// Polls until the condition holds; false when the deadline passes first.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds = kDeadline);

/// A path in the build folder, where "stage\" holds what ships, or in the source tree.
std::string BuildPath(std::string_view relative);
std::string SourcePath(std::string_view relative);

/// A new, empty folder with a trailing backslash. Its name has a blank and ends in a character with 0x5C in it.
std::string NewFolder();
/// Writes the file, creating its folder, and returns the path.
std::string PutFile(const std::string& path, std::string_view bytes);
/// The bytes of a file that must exist.
std::string FileBytes(const std::string& path);
void CopyTree(const std::string& from, const std::string& to);

/// Runs a shell command of the build machine, in `folder`, and returns its exit status.
int RunOnHost(const std::string& folder, std::string_view command);
/// The build machine's name for a Windows path, in UTF-8.
std::string HostPath(const std::string& path);
void MakeFolderLink(const std::string& link, const std::string& target);
/// Other names of the same existing folder, which end in a backslash as `folder` must: the one through the drive
/// that the prefix gives the build machine's root, its short 8.3 name, and a drive letter that is made to name it.
std::string RootDriveSpelling(const std::string& folder);
std::string ShortSpelling(const std::string& folder);
std::string MapDrive(char letter, const std::string& folder);
/// A drive root that this prefix does not have, as another logon session's mapped drive looks from here.
std::string AbsentDrive();
/// Creates the folder, and in it and in a folder deeper than MAX_PATH read-only files whose names the ANSI code page
/// cannot spell: what only the wide functions reach.
void PutFilesBeyondAnsi(const std::string& folder);
/// Puts a file in the place of `path` that opens, but takes no byte, as on a full disk.
void MakeFullFile(const std::string& path);
/// For this process and those that it starts from now on.
void SetTempFolder(const std::string& folder);
/// The system folder of the machine's own width. A 32-bit process that names the system folder gets the 32-bit
/// one, but Wine's reboot starts its wineboot.exe from this one, whatever the width of the caller.
std::string NativeSystemFolder();

/// A child process, ended with the object if it still runs.
class Process {
public:
    explicit Process(const std::string& program, std::string_view arguments = "", const std::string& folder = "");
    /// Takes hold of a process that somebody else started.
    explicit Process(DWORD id);
    Process(Process&&) = default;
    ~Process();

    bool IsRunning() const;
    /// The whole 32-bit exit code. The test fails when the process does not end in time.
    DWORD WaitForExit(DWORD milliseconds = kDeadline) const;
    void Kill() const;

private:
    KernelHandle handle_;
};

/// The version that processes started from now on see: win95, win98, nt40, win2k, winxp, win2003, vista or win7.
void SetWindowsVersion(const std::string& version);

/// Starts the running test case again in another process, where `Role` answers `role`. With a `folder`, the test
/// program is copied there and runs from there.
Process StartCopyOfTest(const std::string& role, const std::string& folder = "");
/// Empty in the process that the test runner started.
std::string Role();

/// Runs `body` in a new process under each version, one after the other in the same prefix. The call must be the
/// whole test case, since each process runs the case from its start. Its `ProgramFolder` is a new one, so that
/// `body` may put files beside the program.
void OnEachWindows(std::initializer_list<const char*> versions, const std::function<void(const std::string&)>& body);

}  // namespace kw::test

namespace doctest {

template <typename T>
struct StringMaker<std::vector<T>> {
    static String convert(const std::vector<T>& values) {
        String text = "{";
        for (const T& value : values) text += (text.size() > 1 ? " | " : "") + toString(value);
        return text + "}";
    }
};

template <typename T>
struct StringMaker<std::optional<T>> {
    static String convert(const std::optional<T>& value) { return value ? toString(*value) : "(nothing)"; }
};

}  // namespace doctest
