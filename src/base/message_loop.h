// Keeping a thread's windows alive. Every loop here gives dialogs their keyboard handling, modeless ones too.
#pragma once

#include <windows.h>

#include <bitset>

namespace kw {

/// Runs until WM_QUIT.
void RunMessageLoop();

/// Handles the messages that are waiting. A WM_QUIT is left for the outer loop.
void PumpMessages();

/// Waits for `object` while handling messages. False when the wait ended early, through WM_QUIT (which is left for
/// the outer loop) or through the thread message `stopMessage`.
bool WaitPumping(HANDLE object, UINT stopMessage = WM_QUIT);

/// Which key presses a window acts on once it has opened: a key pressed down since, with its repeats while it is
/// held, but not the repeats of one that was held down before.
class FreshKeys {
public:
    /// The window has opened.
    void Forget() { pressed_.reset(); }
    /// For a message of the keyboard; `flags` is its lParam.
    [[nodiscard]] bool Admits(UINT message, WPARAM key, LPARAM flags);

private:
    std::bitset<256> pressed_;
};

/// Forgets the keys typed so far: those still waiting are dropped, and one that is held down acts on no dialog or
/// message box of the calling thread until it is pressed anew. A window calls it as it opens, since a key pressed
/// twice, or held down, for the window before it would act on it before the user has even seen it.
void DropTypedKeys();

}  // namespace kw
