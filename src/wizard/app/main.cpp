#include <windows.h>

#include "base/message_loop.h"
#include "wizard/app/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    kw::CKitwrightApp application;
    if (application.InitInstance()) kw::RunMessageLoop();
    return application.ExitInstance();
}
