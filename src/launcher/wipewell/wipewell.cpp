#include "launcher/wipewell/wipewell.h"

#include <windows.h>

#include <type_traits>

#include "base/file.h"
#include "base/handle.h"
#include "base/path.h"
#include "common/run_keys.h"
#include "launcher/wipewell/self_delete.h"
#include "launcher/wipewell/wipe_args.h"

namespace kw {
namespace {

constexpr DWORD kRetryMilliseconds = 100;
constexpr DWORD kGiveUpMilliseconds = 60'000;

/// True while the file could not be deleted: it is open, or a program runs from it.
bool IsInUse(const std::string& path) {
    // Writing is refused to the file of a running program, and an open that shares nothing to a file that anybody
    // has open. Asking for the right to delete would come closer, but Windows 9x knows no sharing of it. A read-only
    // file refuses writing whoever uses it.
    const bool readOnly = GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY;
    const KernelHandle file(CreateFileA(path.c_str(), readOnly ? GENERIC_READ : GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = GetLastError();
    return !file && (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION);
}

/// Waits until the program that started this one has ended and its file could be deleted. The file is deleted only
/// where the removal of the folder would reach it too: the command line must be no way to delete anything else.
void AwaitFile(const std::string& path, const std::string& folder) {
    // Asked again at every try, since a folder on the way may turn into a link while we wait.
    const auto done = [&] { return !IsFile(path) || (LiesInTree(path, folder) ? RemoveEntry(path) : !IsInUse(path)); };
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < kGiveUpMilliseconds) Sleep(kRetryMilliseconds);
}

void WipeNow(const WipeArgs& args) {
    // The inherited current folder usually lies in the image, and would keep it from being removed.
    SetCurrentDirectoryA(ProgramFolder().c_str());
    AwaitFile(args.awaitedFile, args.folder);
    RemoveTree(args.folder);
}

/// For either road of `RemoveTree`. Windows 95 has no MoveFileExA, and Windows 9x no wide functions.
template <typename Char>
bool MarkForReboot(const std::basic_string<Char>& path) {
    constexpr bool wide = std::is_same_v<Char, wchar_t>;
    const Library kernel("kernel32.dll");
    const auto moveFile =
        kernel.Find<BOOL(WINAPI*)(const Char*, const Char*, DWORD)>(wide ? "MoveFileExW" : "MoveFileExA");
    const auto getAttributes =
        kernel.Find<DWORD(WINAPI*)(const Char*)>(wide ? "GetFileAttributesW" : "GetFileAttributesA");
    const auto setAttributes =
        kernel.Find<BOOL(WINAPI*)(const Char*, DWORD)>(wide ? "SetFileAttributesW" : "SetFileAttributesA");
    if (!moveFile || !getAttributes || !setAttributes) return false;
    // The system does not delete what is read-only.
    if (getAttributes(path.c_str()) & FILE_ATTRIBUTE_READONLY) setAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return moveFile(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

constexpr EntryRemoval kMarkForReboot{MarkForReboot<char>, MarkForReboot<wchar_t>};

bool RegisterRunOnceWipe(const WipeArgs& args) {
    return WriteRunOnceValue(args.valueName, Quote(ProgramPath()) + " /n " + args.folder + " /v " + args.valueName);
}

}  // namespace

void WipewellMain(std::string_view commandLine) {
    const WipeArgs args = ParseWipeArgs(commandLine);
    switch (args.action) {
        case WipeAction::None: break;
        case WipeAction::Now: WipeNow(args); break;
        case WipeAction::AtReboot: RemoveTree(args.folder, kMarkForReboot); break;
        case WipeAction::AtLogon:
            RegisterRunOnceWipe(args);
            DeleteRunValue(args.valueName);
            // The program's file is needed again at the logon.
            return;
    }
    WriteSelfDeleteBatch();
}

}  // namespace kw
