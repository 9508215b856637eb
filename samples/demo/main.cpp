// demo [--press] PROGRAM [ARGUMENT...]
//
// Starts a program that is or starts the wizard, waits for the wizard's end and prints its log as UTF-8. With
// --press it also plays the user. Exits with 0 when the wizard did.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/system.h"
#include "base/text.h"
#include "wizard/app/main_frame.h"
#include "wizard/res/resource.h"

namespace kw {
namespace {

constexpr DWORD kPollMilliseconds = 200;
constexpr int kPollsBeforeGivingUp = 900;
constexpr char kDialogClass[] = "#32770";

KernelHandle WaitForWizard(bool playsUser) {
    for (int poll = 0; poll < kPollsBeforeGivingUp; ++poll, Sleep(kPollMilliseconds)) {
        // The package runner asks before it starts anything. Its box is looked for first: a dialog that is there
        // before the wizard's frame is none of the wizard's, whose Next has the same id as Yes.
        const WindowRef question(FindWindowA(kDialogClass, nullptr));
        DWORD id = 0;
        if (GetWindowThreadProcessId(FindWindowA(kMainFrameClass, nullptr), &id)) {
            return KernelHandle(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id));
        }
        if (playsUser) question.Item(IDYES).Post(BM_CLICK);
    }
    return {};
}

/// Takes one step forward on whatever the wizard shows.
void PlayUser() {
    const WindowRef page(FrontWindowOf(FindWindowA(kMainFrameClass, nullptr)));
    const auto press = [&](int id) { return page.Item(id).IsEnabled() && page.Item(id).Post(BM_CLICK); };
    if (!page || press(IDC_NEXT) || press(IDC_FINISH) || press(IDOK)) return;
    if (page.Item(IDC_SCENARIO_COMPONENTS)) press(IDC_AGREE);
    if (page.Item(IDC_COMPONENT_LIST)) press(IDC_CANCEL);
    page.Item(IDC_PRINTER_LIST).Post(WM_KEYDOWN, VK_HOME);
}

/// A package's scenario gives the log a name of its own.
std::string LogPath() {
    const std::string packageLog = TempFolder() + "tvqz_" + ComputerName() + ".log";
    return IsFile(packageLog) ? packageLog : TempFolder() + "INTQXN.LOG";
}

void PrintLog() {
    const std::wstring log = ToWide(ReplaceAll(ReadFileBytes(LogPath()).value_or(""), "\r", ""));
    std::string utf8(log.size() * 3, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, log.data(), static_cast<int>(log.size()), utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, nullptr));
    static_cast<void>(WriteBytes(GetStdHandle(STD_OUTPUT_HANDLE), utf8));
}

int Run(std::vector<std::string> words) {
    const bool playsUser = std::erase(words, "--press") > 0;
    if (words.empty()) return 2;
    const KernelHandle wizard =
        StartProcess(words[0], Join(std::span(words).subspan(1), " ")) ? WaitForWizard(playsUser) : KernelHandle();
    if (!wizard) {
        std::fputs("The wizard did not start.\n", stderr);
        return 1;
    }
    for (int poll = 0; WaitForSingleObject(wizard.Get(), kPollMilliseconds) == WAIT_TIMEOUT; ++poll) {
        if (playsUser && poll == kPollsBeforeGivingUp) break;
        if (playsUser) PlayUser();
    }
    PrintLog();
    DWORD code = 0;
    GetExitCodeProcess(wizard.Get(), &code);
    if (code != 0) std::fprintf(stderr, "The wizard's exit code is %lu.\n", code);
    return code == 0 ? 0 : 1;
}

}  // namespace
}  // namespace kw

int main() {
    return kw::Run(kw::ProgramArguments());
}
