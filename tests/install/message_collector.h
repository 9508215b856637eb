#pragma once

#include "support/driver.h"

namespace kw::test {

/// Closes the message boxes that this very thread shows, and keeps their texts.
class MessageCollector {
public:
    MessageCollector() { texts_.clear(); }
    ~MessageCollector() { KillTimer(nullptr, timer_); }

    const Strings& Texts() const { return texts_; }

private:
    static void CALLBACK Collect(HWND, UINT, UINT_PTR, DWORD) {
        const DialogDriver box = FindDialog(IDOK);
        if (!box) return;
        texts_.push_back(box.Message());
        box.Enable(false);
        box.Post(WM_COMMAND, IDOK);
    }

    static inline Strings texts_;
    UINT_PTR timer_ = SetTimer(nullptr, 0, 20, Collect);
};

}  // namespace kw::test
