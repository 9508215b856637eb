// Keeping a thread's windows alive. Every loop here gives dialogs their keyboard handling, modeless ones too.
#pragma once

#include <windows.h>

namespace kw {

/// Runs until WM_QUIT.
void RunMessageLoop();

/// Handles the messages that are waiting. A WM_QUIT is left for the outer loop.
void PumpMessages();

/// Waits for `object` while handling messages. False when the wait ended early, through WM_QUIT (which is left for
/// the outer loop) or through the thread message `stopMessage`.
bool WaitPumping(HANDLE object, UINT stopMessage = WM_QUIT);

}  // namespace kw
