#include "base/message_loop.h"

#include "base/handle.h"

namespace kw {
namespace {

/// The filter of the thread that shows the windows, which is the first to open one.
struct KeyFilter {
    Owned<HHOOK, UnhookWindowsHookEx> hook;
    FreshKeys keys;
};

KeyFilter& TheKeyFilter() {
    static KeyFilter filter;
    return filter;
}

/// The dialog manager asks this before it handles a message of a dialog or message box.
LRESULT CALLBACK FilterKeys(int code, WPARAM wParam, LPARAM lParam) {
    KeyFilter& filter = TheKeyFilter();
    if (code == MSGF_DIALOGBOX || code == MSGF_MESSAGEBOX) {
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
        if (!filter.keys.Admits(message.message, message.wParam, message.lParam)) return TRUE;
    }
    // Windows 95 and 98 need the handle.
    return CallNextHookEx(filter.hook.Get(), code, wParam, lParam);
}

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

bool FreshKeys::Admits(UINT message, WPARAM key, LPARAM flags) {
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return true;
    const size_t index = key & 0xFF;
    const bool wasDown = (HIWORD(flags) & KF_REPEAT) != 0;
    if (!wasDown) pressed_.set(index);
    return pressed_.test(index);
}

void DropTypedKeys() {
    KeyFilter& filter = TheKeyFilter();
    if (!filter.hook) {
        filter.hook = Owned<HHOOK, UnhookWindowsHookEx>(
            SetWindowsHookExA(WH_MSGFILTER, FilterKeys, nullptr, GetCurrentThreadId()));
    }
    filter.keys.Forget();
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

}  // namespace kw
