#include "common/clean_up.h"

#include "base/file.h"
#include "base/path.h"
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

std::string FreeValueName() {
    for (int number = 1;; ++number) {
        std::string name = "TarvoKWWipewell_" + std::to_string(number);
        if (!RunValueExists(name) && !RunOnceValueExists(name)) return name;
    }
}

}  // namespace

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
