// The hook of window_refusal.h.
#include <windows.h>

#include <array>
#include <string>

#include "e2e/wizard/window_refusal.h"

namespace {

std::string RefusedName() {
    std::string name(GetEnvironmentVariableA(kw::test::kRefusedWindowVariable, nullptr, 0), '\0');
    name.resize(GetEnvironmentVariableA(kw::test::kRefusedWindowVariable, name.data(), name.size()));
    return name;
}

bool IsRefused(HWND window, const CREATESTRUCTA& creation) {
    const std::string refused = RefusedName();
    if (refused.empty()) return false;
    // A class name has at most 256 characters.
    std::array<char, 257> className{};
    GetClassNameA(window, className.data(), className.size());
    const bool hasTitle = creation.lpszName && !IS_INTRESOURCE(creation.lpszName);
    return refused == className.data() || (hasTitle && refused == creation.lpszName);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK RefuseWindow(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND &&
        IsRefused(reinterpret_cast<HWND>(wParam), *reinterpret_cast<const CBT_CREATEWNDA*>(lParam)->lpcs)) {
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
