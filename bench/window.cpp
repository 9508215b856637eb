// bench_window [--hidden]
//
// Only opens a window. With --hidden it shows nothing and stays until it is ended.

#include "ui/window.h"

#include <windows.h>

#include "base/message_loop.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
    kw::Window window;
    if (!window.Create({.title = "Empty", .x = CW_USEDEFAULT, .width = CW_USEDEFAULT})) return 1;
    if (*arguments) kw::RunMessageLoop();
    window.Show();
    kw::PumpMessages();
    return 0;
}
