#include "wizard/app/main_frame.h"

#include "base/singleton.h"
#include "common/string_table.h"
#include "wizard/controllers/wizard_step.h"
#include "wizard/res/resource.h"

namespace kw {

bool CMainFrame::LoadFrame() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const Options options{
        .className = kMainFrameClass,
        .icon = LoadIconA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME)),
        .background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
        .title = GetResString(IDS_DLG_TITLE),
        .menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME)),
        .x = CW_USEDEFAULT,
        .width = CW_USEDEFAULT,
    };
    if (!Create(options) || !view_.Create(handle_)) return false;
    ShowWindow(handle_, SW_SHOWMINIMIZED);
    UpdateWindow(handle_);
    return true;
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: MoveWindow(view_.Handle(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE); return 0;
        case WM_SETFOCUS: SetFocus(view_.Handle()); return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == ID_APP_EXIT) OnClose();
            return 0;
        case WM_CLOSE: OnClose(); return 0;
        case WM_ENDSESSION:
            // The system ends the program as soon as this returns, wherever the run is.
            if (wParam) RecordSessionEnd();
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return Window::OnMessage(message, wParam, lParam);
    }
}

void CMainFrame::OnClose() {
    if (mayClose_) {
        DestroyWindow(handle_);
    } else if (const HWND front = FrontWindowOf(handle_); front != handle_) {
        PostMessageA(front, WM_CLOSE, 0, 0);
    }
}

CMainFrame& GetMainFrame() {
    return Singleton<CMainFrame>::Get();
}

void ReleaseMainFrame() {
    Singleton<CMainFrame>::Release();
}

void CloseMainWindow(ExitCode code) {
    GetAppContext().SetExitCode(code);
    GetMainFrame().AllowClose();
    GetMainFrame().Post(WM_CLOSE);
}

HWND FrontWindowOf(HWND frame) {
    // The pages are not owned by the frame, which would hide them while it is minimised.
    const DWORD thread = GetWindowThreadProcessId(frame, nullptr);
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        const bool isDialog = GetClassLongA(window, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(WC_DIALOG);
        if (isDialog && GetWindowThreadProcessId(window, nullptr) == thread && IsWindowVisible(window) &&
            IsWindowEnabled(window)) {
            return window;
        }
    }
    return frame;
}

}  // namespace kw
