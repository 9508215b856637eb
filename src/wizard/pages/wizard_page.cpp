#include "wizard/pages/wizard_page.h"

#include "base/file.h"
#include "common/app_context.h"
#include "common/messages.h"
#include "common/run_process.h"

namespace kw {

PageResult CWizardPage::Run() {
    const int result = DoModal();
    return result <= 0 ? PageResult::Unmade : static_cast<PageResult>(result);
}

void CWizardPage::InitBanner(TextId title, TextId subtitle, const std::string& guide) {
    constexpr int kTitleGrowth = 2;
    banner_.Subclass(Item(IDC_BANNER).Handle());
    title_.Subclass(Item(IDC_TITLE).Handle());
    subtitle_.Subclass(Item(IDC_SUBTITLE).Handle());
    titleFont_ = MakeBoldFont(FontOf(title_.Handle()), kTitleGrowth);
    title_.Send(WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.Get()), TRUE);

    Send(WM_SETICON, ICON_BIG,
         reinterpret_cast<LPARAM>(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))));
    SetText(GetMessageText(IDS_DLG_TITLE));
    SetItemText(IDC_TITLE, title);
    SetItemText(IDC_SUBTITLE, subtitle);
    Item(IDC_GUIDE).SetText(guide);
    ForceForeground();
}

void CWizardPage::ForceForeground() const {
    constexpr DWORD kPauseMilliseconds = 1000;
    Sleep(kPauseMilliseconds);
    // Since Windows 98 only a thread that shares the foreground thread's input may take the foreground.
    const DWORD own = GetCurrentThreadId();
    const DWORD front = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const bool attached = front != 0 && front != own && AttachThreadInput(own, front, TRUE);
    SetForegroundWindow(handle_);
    if (attached) AttachThreadInput(own, front, FALSE);
}

void CWizardPage::SetItemText(int id, TextId text) const {
    Item(id).SetText(GetResString(text));
}

void CWizardPage::Offer(int id, bool offered) const {
    Item(id).Show(offered);
    Item(id).Enable(offered);
}

bool CWizardPage::ConfirmCancel(Stage stage) const {
    return AskAppQuestion(handle_, stage == Stage::Installing ? IDS_INFO_INSTALL_CANCEL_CHECK : IDS_INFO_CANCEL_CHECK);
}

std::string CWizardPage::ReadPageText(const char* name) {
    const CAppContext& context = GetAppContext();
    return ReadTextFile(context.GetProgramFolder() + "SLA\\" + name + context.GetLanguageCode() + ".TXT").value_or("");
}

bool CWizardPage::StartEraser(bool reboot) {
    const CAppContext& context = GetAppContext();
    const std::string eraser = context.GetProgramFolder() + "KWEraser.exe";
    const std::string arguments = " " + context.GetProgramFolder() + context.GetScenarioPath() + (reboot ? " -R" : "");
    return PathExists(eraser) && RunProcess(eraser, arguments, Wait::No) == ERROR_SUCCESS;
}

}  // namespace kw
