// The call that shows the suite's own message boxes. It has a file to itself so that a test program can link a box
// in its place that cannot be shown, as a real one cannot when the system is short of resources.
#pragma once

#include <windows.h>

namespace kw {

/// What MessageBoxA returns: the button that was pressed, or 0 when the box could not be shown.
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style);

}  // namespace kw
