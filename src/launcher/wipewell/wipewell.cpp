#include "launcher/wipewell/wipewell.h"

#include <windows.h>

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

void DeleteFileWithRetry(const std::string& path) {
    const DWORD start = GetTickCount();
    while (IsFile(path) && !RemoveEntry(path) && GetTickCount() - start < kGiveUpMilliseconds) {
        Sleep(kRetryMilliseconds);
    }
}

void WipeNow(const WipeArgs& args) {
    // The inherited current folder usually lies in the image, and would keep it from being removed.
    SetCurrentDirectoryA(ProgramFolder().c_str());
    DeleteFileWithRetry(args.awaitedFile);
    RemoveTree(args.folder);
}

bool MarkForReboot(const std::string& path) {
    const Library kernel("kernel32.dll");
    const auto moveFile = kernel.Find<decltype(&MoveFileExA)>("MoveFileExA");
    if (!moveFile) return false;
    // The system does not delete what is read-only.
    if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY) {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    return moveFile(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

bool RegisterRunOnceWipe(const WipeArgs& args) {
    return WriteRunOnceValue(args.valueName, Quote(ProgramPath()) + " /n " + args.folder + " /v " + args.valueName);
}

}  // namespace

void WipewellMain(std::string_view commandLine) {
    const WipeArgs args = ParseWipeArgs(commandLine);
    switch (args.action) {
        case WipeAction::None: break;
        case WipeAction::Now: WipeNow(args); break;
        case WipeAction::AtReboot: RemoveTree(args.folder, MarkForReboot); break;
        case WipeAction::AtLogon:
            RegisterRunOnceWipe(args);
            DeleteRunValue(args.valueName);
            // The program's file is needed again at the logon.
            return;
    }
    WriteSelfDeleteBatch();
}

}  // namespace kw
