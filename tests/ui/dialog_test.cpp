#include "ui/dialog.h"

#include <commctrl.h>

#include <cstring>
#include <optional>
#include <vector>

#include "base/message_loop.h"
#include "base/thread.h"
#include "support/driver.h"
#include "ui/notification.h"
#include "ui/window.h"

using namespace kw;
using namespace kw::test;

namespace {

constexpr int kEdit = 10;
constexpr int kButton = 11;

/// Ends with the length of the typed text.
struct LengthDialog : Dialog {
    LengthDialog() : Dialog(1) {}
    void OnCommand(int id, int) override {
        if (id == kButton) End(static_cast<int>(Item(kEdit).Text().size()));
    }
};

struct QuittingDialog : Dialog {
    QuittingDialog() : Dialog(1) {}
    void OnCancel() override { PostQuitMessage(0); }
};

}  // namespace

TEST_CASE("a modal dialog returns its result to a user of mouse and keyboard") {
    if (!Role().empty()) ExitProcess(LengthDialog().DoModal());
    for (const bool byMouse : {true, false}) {
        const Process program = StartCopyOfTest("dialog");
        const DialogDriver dialog = WaitForDialog(kButton);
        dialog.Type(kEdit, "機能ソ");
        dialog.Screenshot("ui-dialog");
        byMouse ? dialog.Click(kButton, 5, 5) : dialog.PressKey(VK_ESCAPE);
        CHECK(program.WaitForExit() == (byMouse ? 6 : IDCANCEL));
    }
}

TEST_CASE("a dialog acts on no key that was typed before it opened, nor on one held down since") {
    constexpr LPARAM kFresh = 1;
    constexpr LPARAM kRepeat = kFresh | (KF_REPEAT << 16);
    constexpr int kUntouched = 2;
    // Keys are posted, which the dialog manager handles as it handles typed ones.
    struct KeyedDialog : Dialog {
        KeyedDialog(bool early, LPARAM keyFlags) : Dialog(1), beforeOpening(early), flags(keyFlags) {}
        bool OnInitDialog() override {
            if (beforeOpening) Item(kEdit).Post(WM_KEYDOWN, VK_RETURN, flags);
            SetTimer(handle_, 1, 1, nullptr);
            return true;
        }
        std::optional<LRESULT> OnMessage(UINT message, WPARAM, LPARAM) override {
            if (message != WM_TIMER) return {};
            if (ticks++ == 0 && !beforeOpening) Item(kEdit).Post(WM_KEYDOWN, VK_RETURN, flags);
            if (ticks == 3) End(kUntouched);
            return 0;
        }
        bool beforeOpening;
        LPARAM flags;
        int ticks = 0;
    };
    const struct {
        bool beforeOpening;
        LPARAM flags;
        int result;
    } cases[] = {{true, kFresh, kUntouched}, {false, kRepeat, kUntouched}, {false, kFresh, IDOK}};
    for (const auto& [beforeOpening, flags, result] : cases) {
        CAPTURE(beforeOpening);
        CAPTURE(flags);
        CHECK(KeyedDialog(beforeOpening, flags).DoModal() == result);
    }

    FreshKeys keys;
    CHECK_FALSE(keys.Admits(WM_KEYDOWN, VK_RETURN, kRepeat));
    CHECK(keys.Admits(WM_KEYUP, VK_RETURN, kRepeat));
    CHECK(keys.Admits(WM_SYSKEYDOWN, VK_MENU, kFresh));
    for (const LPARAM held : {kFresh, kRepeat, kRepeat}) CHECK(keys.Admits(WM_KEYDOWN, VK_SPACE, held));
    CHECK_FALSE(keys.Admits(WM_KEYDOWN, VK_RETURN, kRepeat));
    keys.Forget();
    CHECK_FALSE(keys.Admits(WM_KEYDOWN, VK_SPACE, kRepeat));
}

TEST_CASE("a modeless dialog gets its keys while its thread waits, and WM_QUIT outlives the wait") {
    QuittingDialog dialog;
    REQUIRE(dialog.Create());
    dialog.Item(kEdit).Post(WM_KEYDOWN, VK_ESCAPE);
    const KernelHandle never(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    CHECK_FALSE(WaitPumping(never.Get()));
    RunMessageLoop();
}

TEST_CASE("a window handles messages from a worker, and goes with its object") {
    struct Counter : Window {
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
            return message == WM_USER ? total += wParam : Window::OnMessage(message, wParam, lParam);
        }
        WPARAM total = 0;
    };
    HWND handle = nullptr;
    {
        Counter counter;
        REQUIRE(counter.Create({}));
        handle = counter.Handle();
        const Thread worker([&] { counter.Send(WM_USER, 5); });
        CHECK(WaitPumping(worker.Handle()));
        CHECK(counter.total == 5);
    }
    CHECK_FALSE(IsWindow(handle));
}

TEST_CASE("a notification reaches its control wherever its record lies") {
    // The list view's key record is packed, and at 32 bits it lies off the alignment of its header.
    struct Notified : Window {
        std::optional<LRESULT> OnReflected(UINT message, WPARAM, LPARAM lParam) override {
            if (message != WM_NOTIFY) return {};
            codes.push_back(ReadNotification<NMLVKEYDOWN>(lParam).hdr.code);
            keys.push_back(ReadNotification<NMLVKEYDOWN>(lParam).wVKey);
            return 1;
        }
        std::vector<UINT> codes;
        std::vector<WORD> keys;
    };
    QuittingDialog dialog;
    REQUIRE(dialog.Create());
    Notified edit;
    edit.Subclass(dialog.Item(kEdit).Handle());
    alignas(8) char buffer[sizeof(NMLVKEYDOWN) + 8] = {};
    for (const size_t offset : {0, 1, 2, 3}) {
        NMLVKEYDOWN record{{edit.Handle(), kEdit, LVN_KEYDOWN}, static_cast<WORD>(VK_SPACE + offset), 0};
        std::memcpy(buffer + offset, &record, sizeof record);
        CHECK(dialog.Send(WM_NOTIFY, kEdit, reinterpret_cast<LPARAM>(buffer + offset)) == TRUE);
    }
    CHECK(edit.codes == std::vector<UINT>(4, LVN_KEYDOWN));
    CHECK(edit.keys == std::vector<WORD>{VK_SPACE, VK_SPACE + 1, VK_SPACE + 2, VK_SPACE + 3});
}
