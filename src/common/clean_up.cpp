#include "common/clean_up.h"

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/registry.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/os_version.h"
#include "common/run_keys.h"
#include "common/run_process.h"

namespace kw {
namespace {

std::string FreeCopyPath(const std::string& folder) {
    for (int number = 1;; ++number) {
        std::string path = folder + "Wipewell_" + std::to_string(number) + ".exe";
        if (!PathExists(path)) return path;
    }
}

constexpr char kValuePrefix[] = "TarvoKWWipewell_";

std::string FreeValueName() {
    for (int number = 1;; ++number) {
        std::string name = kValuePrefix + std::to_string(number);
        if (!RunValueExists(name) && !RunOnceValueExists(name)) return name;
    }
}

/// The folder of a command line "TOOL /n FOLDER /v NAME" or "TOOL /d FOLDER /v NAME", as the tool reads it.
std::string FolderToWipe(std::string_view command) {
    for (const std::string_view action : {" /n ", " /d "}) {
        const size_t start = Find(command, action);
        if (start == kNotFound) continue;
        const size_t end = Find(command, " /v ", start);
        const size_t from = start + action.size();
        return Trim(command.substr(from, end == kNotFound ? std::string_view::npos : end - from));
    }
    return "";
}

/// Windows 9x cannot delete at the boot, so there the tool is registered to remove the folder at the next logon.
bool KeepFromLogonWipe(const std::string& folder) {
    bool kept = true;
    for (const char* path : {kRunKey, kRunOnceKey}) {
        const RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, path, KEY_ALL_ACCESS);
        for (const std::string& name : key.ValueNames()) {
            const std::string command = key.Text(name);
            if (!StartsWithNoCase(name, kValuePrefix) || !EqualsNoCase(FolderToWipe(command), WithoutBackslash(folder)))
                continue;
            kept = key.DeleteValue(name) && kept;
            // Its copy of the tool lies beside the folder, and would stay there.
            const std::vector<std::string> words = SplitArguments(command);
            if (!words.empty() && EqualsNoCase(FolderOf(words.front()), ParentFolder(folder)) &&
                StartsWithNoCase(FileNameOf(words.front()), "Wipewell_")) {
                RemoveEntry(words.front());
            }
        }
    }
    return kept;
}

}  // namespace

BootDeletions KeepOverReboot(const std::string& folder) {
    if (GetOsVersionInfo().GetOsKind() != OsKind::Win9x) return KeepFromDeletionAtReboot(folder);
    return KeepFromLogonWipe(folder) ? BootDeletions::Kept : BootDeletions::NotKept;
}

bool StartWipewell(const std::string& tool, const std::string& folder, WipeMode mode) {
    if (!IsAbsolutePath(folder) || IsRootFolder(folder)) return false;
    const std::string copy = FreeCopyPath(ParentFolder(folder));
    if (!CopyFileA(tool.c_str(), copy.c_str(), TRUE)) return false;

    // Windows 9x cannot mark files for deletion at reboot, so there the tool registers itself for a logon.
    const bool isWin9x = GetOsVersionInfo().GetOsKind() == OsKind::Win9x;
    const std::string action = mode == WipeMode::Now ? "/n " : isWin9x ? "/d " : "/m ";
    const std::string valueName = FreeValueName();
    const std::string arguments = action + WithoutBackslash(folder) + " /v " + valueName;

    bool started = false;
    switch (mode) {
        case WipeMode::Now: started = RunProcess(copy, arguments + " /w " + ProgramPath(), Wait::No) == 0; break;
        case WipeMode::Deferred: started = RunProcess(copy, arguments, Wait::UntilEnd) == 0; break;
        case WipeMode::DeferredFromLogon:
            started = (isWin9x ? WriteRunValue : WriteRunOnceValue)(valueName, Quote(copy) + " " + arguments);
            break;
    }
    if (!started) RemoveEntry(copy);
    return started;
}

bool LaunchWipewell(WipeMode mode) {
    const CAppContext& context = GetAppContext();
    const std::string& programFolder = context.GetProgramFolder();
    return context.GetWipewell() && StartWipewell(programFolder + "Wipewell.exe", ParentFolder(programFolder), mode);
}

}  // namespace kw
