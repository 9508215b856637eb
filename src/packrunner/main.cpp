// QZInst INFO-FILE [-n]: started at logon, it installs a package that is newer than what the machine has.
#include <windows.h>

#include "base/path.h"
#include "base/process.h"
#include "packrunner/package_runner.h"
#include "packrunner/system_gate.h"

// The outcome is in the log alone.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace kw;
    const std::string tempFolder = TempFolder();
    if (RunsPackages(QueryWindowsVersion()) && !tempFolder.empty()) {
        PackageRunner(ParseCommandLine(ProgramArguments()), tempFolder).Run();
    }
    return 0;
}
