#include <windows.h>

#include "base/process.h"
#include "launcher/wipewell/wipewell.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    kw::WipewellMain(kw::ArgumentText(GetCommandLineA()));
    return 0;
}
