#pragma once

#include <windows.h>

#include "common/app_context.h"
#include "ui/window.h"
#include "wizard/controls/client_view.h"

namespace kw {

inline constexpr char kMainFrameClass[] = "Kitwright_WindowClass";

/// The minimised window by which a second instance finds this one. The program ends with it.
class CMainFrame : public Window {
public:
    [[nodiscard]] bool LoadFrame();

    /// Until this is called, a request to close goes to the page on the screen, which knows whether the run can
    /// be cancelled and what to ask first.
    void AllowClose() { mayClose_ = true; }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClose();

    CMainClientView view_;
    bool mayClose_ = false;
};

CMainFrame& GetMainFrame();
void ReleaseMainFrame();

/// Ends the program with this code once the handlers that are running have returned.
void CloseMainWindow(ExitCode code);

/// The page or message box that the wizard with this frame shows; the frame itself when there is none.
HWND FrontWindowOf(HWND frame);

}  // namespace kw
