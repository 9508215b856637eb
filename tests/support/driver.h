// Works the dialogs of the built programs as a user would. A test has its prefix and screen to itself, so every
// window there is one of its own.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "support/system.h"
#include "ui/window_ref.h"

namespace kw::test {

class DialogDriver : public WindowRef {
public:
    using WindowRef::WindowRef;

    /// Waits until the button is visible and enabled, then clicks it. Does not wait for what the click does.
    void Press(int id) const;
    /// Presses the button and waits until the dialog is gone.
    void PressAndClose(int id) const;
    void WaitUntilClosed() const;

    /// Replaces the text of an edit control.
    void Type(int id, const std::string& text) const;
    /// Real key strokes, such as VK_ESCAPE, to the dialog's focused control, as fast as the user's fingers.
    void PressKey(WORD virtualKey, int times = 1) const;
    /// Presses the key and keeps it down for `repeats` more presses, as the keyboard repeats a key that is held.
    /// `ReleaseKey` lets it go.
    void HoldKey(WORD virtualKey, int repeats) const;
    /// Strikes the key until `acted` holds, for a window that another one over it has just left. That window drops
    /// the keys that come before it has taken the keyboard back, and from outside one cannot tell when it has; a
    /// dropped stroke leaves no trace, so it is struck again. The test fails when no stroke acts in time.
    void PressKeyUntil(WORD virtualKey, const std::function<bool()>& acted) const;
    /// A real mouse click at a point of a control's client area.
    void Click(int id, int x, int y) const;

    bool IsVisible(int id) const { return IsWindowVisible(Item(id).Handle()); }
    int FocusedId() const;
    /// The text of a message box.
    std::string Message() const;
    /// The dialog's process.
    DWORD ProcessId() const;

    /// Saves a picture of the window as build/test/screenshots/NAME.png, for people to look at.
    void Screenshot(const std::string& name) const;
};

/// A real key stroke to whatever window has the keyboard.
void StrikeKey(WORD virtualKey);
void ReleaseKey(WORD virtualKey);

/// A visible, enabled dialog that has this control; empty when there is none just now.
DialogDriver FindDialog(int controlId);
/// The test fails, with a list of the windows that are open, when these two do not find theirs in time.
DialogDriver WaitForDialog(int controlId);
DialogDriver WaitForMessageBox(std::string_view containing = "");

}  // namespace kw::test
