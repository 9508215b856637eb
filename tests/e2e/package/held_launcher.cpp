// Takes the launcher's place in a package, and starts the wizard only once the test lets it: so a test can have an
// install begin after the runner's last look and before the wizard tries for the guard.
#include "held_launcher.h"

#include <windows.h>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"

using namespace kw;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (!WriteFileBytes(test::kLauncherHeld, "")) return 1;
    while (!PathExists(test::kLauncherGate)) Sleep(20);
    const std::string folder = ProgramFolder();
    const KernelHandle wizard =
        StartProcess(folder + "KITWRT\\KWQZ.exe", "-file ..\\Scenario.ini", folder + "KITWRT\\");
    if (!wizard) return 1;
    WaitForSingleObject(wizard.Get(), INFINITE);
    return 0;
}
