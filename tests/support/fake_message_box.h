// Wine shows every message box; a real system may be unable to. The test twin of a program links the library
// `fake_message_box`, which stands in for common/message_box.cpp and fails the boxes that the test names here.
// The test itself needs only this header.
#pragma once

#include <string>

#include "base/registry.h"

namespace kw::test {

inline constexpr char kFakeMessageBoxKey[] = "Software\\KitwrightTests\\MessageBox";

/// From now on a box whose text contains `text` is not shown, and its call returns 0. The others are shown.
[[nodiscard]] inline bool FailMessageBoxesWith(const std::string& text) {
    return RegistryKey::Create(HKEY_CURRENT_USER, kFakeMessageBoxKey, KEY_WRITE).SetText("Failing", text);
}

/// How many boxes were not shown.
inline DWORD CountFailedMessageBoxes() {
    return RegistryKey::Open(HKEY_CURRENT_USER, kFakeMessageBoxKey, KEY_READ).Number("Failed").value_or(0);
}

}  // namespace kw::test
