// Takes the wizard's place in a package, and tries for the guard only once the test lets it: so a test can have a
// wizard take longer to get there than anyone would wait for it.
#include "slow_wizard.h"

#include <windows.h>

#include "base/file.h"
#include "base/install_guard.h"
#include "base/path.h"

using namespace kw;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Idle at once, as the wizard is behind its first box, so that the launcher's wait for that ends.
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    while (!PathExists(test::kWizardGate)) {
        if (PathExists(test::kWizardCrashes)) return 1;
        Sleep(20);
    }
    ReportClaim(ParentFolder(ProgramFolder()), GuardClaim::TurnedAway);
    return 0;
}
