// build_package [--press] BUILDER SETUP DESTINATION
//
// Starts the package builder, fills in its dialog and waits for its end. With --press it also plays the user. Exits
// with 0 when there is a package.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "package/package_info.h"
#include "packbuilder/resource.h"
#include "ui/window_ref.h"

namespace kw {
namespace {

constexpr DWORD kPollMilliseconds = 200;
constexpr int kPollsBeforeGivingUp = 900;

struct BuilderUser {
    std::string setup;
    std::string destination;
    bool presses = false;
    bool filledIn = false;
    bool executed = false;

    void Look(WindowRef window) {
        if (!IsWindowVisible(window.Handle()) || !window.IsEnabled()) return;
        if (window.Item(IDC_EXECUTE)) return WorkMainDialog(window);
        if (presses) window.Item(IDOK).Post(BM_CLICK);
    }

    void WorkMainDialog(WindowRef dialog) {
        if (!filledIn) {
            dialog.Item(IDC_SETUP_PATH).Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(setup.c_str()));
            dialog.Item(IDC_DESTINATION).Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(destination.c_str()));
            filledIn = true;
        }
        if (!presses || !dialog.Item(IDC_EXECUTE).IsEnabled()) return;
        dialog.Item(executed ? IDCANCEL : IDC_EXECUTE).Post(BM_CLICK);
        executed = true;
    }
};

BOOL CALLBACK ShowToUser(HWND window, LPARAM user) {
    reinterpret_cast<BuilderUser*>(user)->Look(WindowRef(window));
    return TRUE;
}

int Run(std::vector<std::string> words) {
    const bool presses = std::erase(words, "--press") > 0;
    if (words.size() != 3) return 2;
    BuilderUser user{words[1], words[2], presses};
    const KernelHandle builder = StartProcess(words[0], "");
    for (int poll = 0; WaitForSingleObject(builder.Get(), kPollMilliseconds) == WAIT_TIMEOUT; ++poll) {
        if (presses && poll == kPollsBeforeGivingUp) break;
        EnumWindows(ShowToUser, reinterpret_cast<LPARAM>(&user));
    }
    if (IsFile(JoinPath(user.destination, kPackageArchiveFile))) return 0;
    std::fprintf(stderr, "No package was built in %s.\n", user.destination.c_str());
    return 1;
}

}  // namespace
}  // namespace kw

int main() {
    return kw::Run(kw::ProgramArguments());
}
