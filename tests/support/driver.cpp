#include "support/driver.h"

#include "base/text.h"

namespace kw::test {
namespace {

// The id of a message box's text.
constexpr int kMessageTextId = 0xFFFF;

BOOL CALLBACK AddIfVisible(HWND window, LPARAM list) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<DialogDriver>*>(list)->emplace_back(window);
    return TRUE;
}

std::vector<DialogDriver> VisibleWindows() {
    std::vector<DialogDriver> windows;
    EnumWindows(AddIfVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string DescribeWindows() {
    std::string text = "open windows:";
    for (const DialogDriver& window : VisibleWindows()) {
        text += "\n  " + window.Text() + (window.IsEnabled() ? ":" : " (disabled):");
        for (HWND child = GetWindow(window.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            text += " [" + std::to_string(GetDlgCtrlID(child)) + " " + Truncate(WindowRef(child).Text(), 120) + "]";
        }
    }
    return text;
}

DialogDriver FindWindowThat(const std::function<bool(const DialogDriver&)>& matches) {
    for (const DialogDriver& window : VisibleWindows()) {
        if (window.IsEnabled() && matches(window)) return window;
    }
    return {};
}

DialogDriver WaitForWindow(const std::string& what, const std::function<DialogDriver()>& find) {
    DialogDriver found;
    if (!WaitUntil([&] { return static_cast<bool>(found = find()); })) FAIL("no ", what, "; ", DescribeWindows());
    // A window that is shown during its initialisation is ready once its thread takes messages again.
    found.Send(WM_NULL);
    return found;
}

void BringToFront(HWND window) {
    REQUIRE(WaitUntil([&] { return GetForegroundWindow() == window || (SetForegroundWindow(window), false); }));
}

}  // namespace

void DialogDriver::Press(int id) const {
    const WindowRef button = Item(id);
    if (!WaitUntil([&] { return IsEnabled() && IsVisible(id) && button.IsEnabled(); })) {
        FAIL("button ", id, " cannot be pressed; ", DescribeWindows());
    }
    // Posted, because the handler may show another dialog and not return before the test has answered that.
    REQUIRE(button.Post(BM_CLICK));
}

void DialogDriver::PressAndClose(int id) const {
    Press(id);
    WaitUntilClosed();
}

void DialogDriver::WaitUntilClosed() const {
    if (!WaitUntil([&] { return !IsWindow(handle_); })) FAIL("the dialog stays open; ", DescribeWindows());
}

void DialogDriver::Type(int id, const std::string& text) const {
    REQUIRE(Item(id).IsEnabled());
    Item(id).Send(EM_SETSEL, 0, -1);
    Item(id).Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void DialogDriver::PressKey(WORD virtualKey, int times) const {
    BringToFront(handle_);
    for (int stroke = 0; stroke < times; ++stroke) StrikeKey(virtualKey);
}

void DialogDriver::HoldKey(WORD virtualKey, int repeats) const {
    BringToFront(handle_);
    for (int press = 0; press <= repeats; ++press) keybd_event(static_cast<BYTE>(virtualKey), 0, 0, 0);
}

void DialogDriver::PressKeyUntil(WORD virtualKey, const std::function<bool()>& acted) const {
    // Long enough for a stroke that was taken to show its effect even on a busy machine, so that none acts twice.
    constexpr DWORD kEffectMilliseconds = 2000;
    const bool done = WaitUntil([&] {
        PressKey(virtualKey);
        return WaitUntil(acted, kEffectMilliseconds);
    });
    if (!done) FAIL("key ", virtualKey, " does not act; ", DescribeWindows());
}

void StrikeKey(WORD virtualKey) {
    keybd_event(static_cast<BYTE>(virtualKey), 0, 0, 0);
    ReleaseKey(virtualKey);
}

void ReleaseKey(WORD virtualKey) {
    keybd_event(static_cast<BYTE>(virtualKey), 0, KEYEVENTF_KEYUP, 0);
}

void DialogDriver::Click(int id, int x, int y) const {
    BringToFront(handle_);
    POINT point{x, y};
    ClientToScreen(Item(id).Handle(), &point);
    SetCursorPos(point.x, point.y);
    // Each event names its place, because a late event of the X server can move the cursor back at any moment.
    const auto scaled = [](LONG pixel, int metric) { return (2 * pixel + 1) * 0x8000 / GetSystemMetrics(metric); };
    for (const DWORD button : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
        mouse_event(button | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, scaled(point.x, SM_CXSCREEN),
                    scaled(point.y, SM_CYSCREEN), 0, 0);
    }
}

int DialogDriver::FocusedId() const {
    GUITHREADINFO info{sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(handle_, nullptr), &info);
    return GetDlgCtrlID(info.hwndFocus);
}

std::string DialogDriver::Message() const {
    return Item(kMessageTextId).Text();
}

DWORD DialogDriver::ProcessId() const {
    DWORD id = 0;
    GetWindowThreadProcessId(handle_, &id);
    return id;
}

DialogDriver FindDialog(int controlId) {
    return FindWindowThat([&](const DialogDriver& window) { return static_cast<bool>(window.Item(controlId)); });
}

DialogDriver WaitForDialog(int controlId) {
    return WaitForWindow("dialog with control " + std::to_string(controlId), [&] { return FindDialog(controlId); });
}

DialogDriver WaitForMessageBox(std::string_view containing) {
    return WaitForWindow("message box with '" + std::string(containing) + "'", [&] {
        return FindWindowThat([&](const DialogDriver& window) {
            return window.Item(kMessageTextId) && (containing.empty() || Contains(window.Message(), containing));
        });
    });
}

}  // namespace kw::test
