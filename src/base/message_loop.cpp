#include "base/message_loop.h"

namespace kw {
namespace {

HWND TopLevelWindowOf(HWND window) {
    // Windows 95 has no GetAncestor.
    while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
    return window;
}

bool IsDialog(HWND window) {
    return window && GetClassLongA(window, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(WC_DIALOG);
}

void Dispatch(MSG& message) {
    const HWND topLevel = TopLevelWindowOf(message.hwnd);
    if (IsDialog(topLevel) && IsDialogMessageA(topLevel, &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

/// False when it met WM_QUIT or `stopMessage`.
bool DispatchWaiting(UINT stopMessage) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
        if (message.message == WM_QUIT || (!message.hwnd && message.message == stopMessage)) return false;
        Dispatch(message);
    }
    return true;
}

}  // namespace

void RunMessageLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

void PumpMessages() {
    DispatchWaiting(WM_QUIT);
}

bool WaitPumping(HANDLE object, UINT stopMessage) {
    // Spelled out because QS_ALLINPUT holds a bit that systems before Windows XP refuse.
    constexpr DWORD kAnyMessage = QS_KEY | QS_MOUSE | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE;
    // The queue is emptied first because the wait wakes only for messages that arrive later.
    while (DispatchWaiting(stopMessage)) {
        const DWORD result = MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, kAnyMessage);
        if (result != WAIT_OBJECT_0 + 1) return result == WAIT_OBJECT_0;
    }
    return false;
}

}  // namespace kw
