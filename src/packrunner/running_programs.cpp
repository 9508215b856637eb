#include "packrunner/running_programs.h"

#include <windows.h>

#include "base/handle.h"
#include "base/path.h"
#include "base/text.h"
#include "package/version.h"
#include "packrunner/known_products.h"

namespace kw {
namespace {

/// Windows 9x has neither library, and a static import would keep the runner from ending quietly there.
class ProcessEnumerator {
public:
    std::vector<std::string> ProgramFiles() const {
        std::vector<std::string> files;
        if (!enumProcesses_ || !enumModules_ || !moduleFileName_) return files;
        for (const DWORD id : ProcessIds()) {
            const std::string file = FileNameOf(ProgramOf(id));
            files.push_back(file);
            // 64-bit Windows runs no 16-bit programs and may lack this library.
            if (enumTasks_ && EqualsNoCase(file, "NTVDM.EXE"))
                enumTasks_(id, AddTask, reinterpret_cast<LPARAM>(&files));
        }
        return files;
    }

private:
    using EnumProcessesFn = BOOL(WINAPI*)(DWORD* ids, DWORD size, DWORD* used);
    using EnumModulesFn = BOOL(WINAPI*)(HANDLE process, HMODULE* modules, DWORD size, DWORD* needed);
    using ModuleFileNameFn = DWORD(WINAPI*)(HANDLE process, HMODULE module, char* path, DWORD size);
    using TaskCallback = BOOL(WINAPI*)(DWORD thread, WORD module, WORD task, char* name, char* path, LPARAM context);
    using EnumTasksFn = INT(WINAPI*)(DWORD id, TaskCallback callback, LPARAM context);

    /// FALSE goes on to the next task.
    static BOOL WINAPI AddTask(DWORD, WORD, WORD, char*, char* path, LPARAM files) {
        reinterpret_cast<std::vector<std::string>*>(files)->push_back(FileNameOf(path));
        return FALSE;
    }

    std::vector<DWORD> ProcessIds() const {
        for (std::vector<DWORD> ids(256);; ids.resize(2 * ids.size())) {
            const auto size = static_cast<DWORD>(ids.size() * sizeof(DWORD));
            DWORD used = 0;
            if (!enumProcesses_(ids.data(), size, &used)) return {};
            if (used < size) return {ids.begin(), ids.begin() + used / sizeof(DWORD)};
        }
    }

    std::string ProgramOf(DWORD id) const {
        const KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
        HMODULE first = nullptr;
        DWORD needed = 0;
        if (!process || !enumModules_(process.Get(), &first, sizeof first, &needed)) return {};
        std::string path(MAX_PATH, '\0');
        return moduleFileName_(process.Get(), first, path.data(), MAX_PATH) ? FieldText(path) : "";
    }

    Library psapi_{SystemFolder() + "PSAPI.DLL"};
    Library vdmdbg_{SystemFolder() + "VDMDBG.DLL"};
    EnumProcessesFn enumProcesses_ = psapi_.Find<EnumProcessesFn>("EnumProcesses");
    EnumModulesFn enumModules_ = psapi_.Find<EnumModulesFn>("EnumProcessModules");
    ModuleFileNameFn moduleFileName_ = psapi_.Find<ModuleFileNameFn>("GetModuleFileNameExA");
    EnumTasksFn enumTasks_ = vdmdbg_.Find<EnumTasksFn>("VDMEnumTaskWOWEx");
};

std::string DisplayName(const known::Application& application, const DocProductInfo& document) {
    if (!application.name) return document.name;
    const bool isEarly = application.earlyName && CompareVersions(document.version, "4.0.0.0") < 0;
    return isEarly ? application.earlyName : application.name;
}

}  // namespace

std::vector<std::string> RunningProgramFiles() {
    return ProcessEnumerator().ProgramFiles();
}

std::vector<std::string> CollectRunningApps(std::span<const std::string> runningFiles, PackageType type,
                                            const InstalledProducts& installed) {
    std::vector<std::string> names;
    const auto addIfRunning = [&](const char* file, const std::string& name) {
        if (!ListContainsNoCase(runningFiles, file)) return false;
        // An empty line would not tell the user what to close.
        names.push_back(name.empty() ? file : name);
        return true;
    };
    if (type != PackageType::Z) {
        for (const known::Application& application : known::kDocApplications) {
            addIfRunning(application.file, DisplayName(application, installed.document));
        }
    }
    for (const char* file : known::kClientApplications) {
        if (addIfRunning(file, installed.client.name)) break;
    }
    return names;
}

}  // namespace kw
