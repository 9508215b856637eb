#pragma once

#include <windows.h>

#include <optional>

#include "ui/window_ref.h"

namespace kw {

/// A dialog made from a template of the running program. It opens centred on its owner.
class Dialog : public WindowRef {
public:
    explicit Dialog(int templateId, HWND owner = nullptr) : templateId_(templateId), owner_(owner) {}
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    virtual ~Dialog();

    /// Returns what `End` was given, or -1 when the dialog cannot be created.
    int DoModal();
    /// Creates the dialog modeless. It lives as long as the object, and is not ended with `End`.
    [[nodiscard]] bool Create();

protected:
    /// Returns true when the system is to focus the first control.
    virtual bool OnInitDialog() { return true; }
    /// A button's click or another notification of a control, except for IDOK and IDCANCEL.
    virtual void OnCommand(int /*id*/, int /*notification*/) {}
    /// The button IDOK, or Enter without a default button.
    virtual void OnOK() { End(IDOK); }
    /// The button IDCANCEL, Esc or the close box.
    virtual void OnCancel() { End(IDCANCEL); }
    /// Sees every message that no control of ours takes. Returns its result, or nothing to leave it to the handlers
    /// above and the system.
    virtual std::optional<LRESULT> OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return {}; }

    void End(int result) const { EndDialog(handle_, result); }
    /// Moves the focus as the Tab key does, so that the default button follows.
    void FocusItem(int id) const;
    /// On NT, puts a Unicode edit control in the place of the template's, which is an ANSI one of a dialog made by
    /// the `A` functions and so keeps its text in the code page: a character that the user types or pastes and that
    /// the code page lacks would be a question mark before anyone could read it. Windows 9x keeps the template's.
    /// Call it before anything else is set on the control.
    void MakeEditUnicode(int id) const;

private:
    static INT_PTR CALLBACK DialogProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Route(UINT message, WPARAM wParam, LPARAM lParam);

    int templateId_;
    HWND owner_;
};

}  // namespace kw
