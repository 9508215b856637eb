#include <windows.h>

#include "base/process.h"
#include "launcher/qzsetup/launcher.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return static_cast<int>(kw::LauncherMain(kw::ArgumentText(GetCommandLineA())));
}
