#include "wizard/pages/finish_page.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "common/app_context.h"
#include "common/clean_up.h"
#include "common/display_control.h"
#include "common/error_record.h"
#include "common/messages.h"
#include "common/run_process.h"
#include "wizard/pages/report_dialog.h"

namespace kw {
namespace {

constexpr size_t kActionBoxes = 5;

void ShowActionError(HWND page, const std::string& file) {
    GetErrorRecord().SetError(Error::FileLoad, file);
    ShowPendingError(page);
}

/// Lets the user choose a program for a file that has none.
bool OpenWith(const std::string& path) {
    for (const std::string& folder : {WindowsFolder(), SystemFolder()}) {
        const std::string rundll = folder + "Rundll32.exe";
        if (PathExists(rundll))
            return RunProcess(rundll, " shell32.dll,OpenAs_RunDLL " + path, Wait::No) == ERROR_SUCCESS;
    }
    return false;
}

void OpenAction(HWND page, const std::string& file) {
    constexpr INT_PTR kHighestError = 32;
    const std::string& folder = GetAppContext().GetProgramFolder();
    // Not every shell finds a name that begins with "..". What is no file may still be an address or a program.
    const std::string path = AbsolutePath(MakeFullPath(file));
    const std::string& target = PathExists(path) ? path : file;
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(page, "open", target.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL));
    if (result == SE_ERR_NOASSOC) {
        if (!OpenWith(path)) ShowActionError(page, "Rundll32.exe");
    } else if (result <= kHighestError) {
        ShowActionError(page, file);
    }
}

/// A log that several runs share is shown from this run's header on.
std::string ReadReportText() {
    const CAppContext& context = GetAppContext();
    const auto text = context.GetLogAppend()
                          ? TextFromLastToken(GetResString(IDS_LOG_HEADER_TITLE), context.GetLogFile())
                          : ReadTextFile(context.GetLogFile());
    return text.value_or("");
}

}  // namespace

bool CFinishPage::OnInitDialog() {
    const CAppContext& context = GetAppContext();
    LoadFinishText();

    const bool needsReboot = context.IsRebootRequired();
    for (const int id : {IDC_FINISH_GROUP, IDC_REBOOT_QUESTION, IDC_REBOOT_NOW, IDC_REBOOT_LATER})
        Offer(id, needsReboot);
    // A component installed alone is still running, and a restart now would cut its install short: the restart
    // is left to the user, for once it has finished.
    const bool mayRebootNow = needsReboot && !context.HasOneInstallRun();
    Item(IDC_REBOOT_NOW).SetChecked(mayRebootNow);
    Item(IDC_REBOOT_LATER).SetChecked(!mayRebootNow);
    if (needsReboot && !mayRebootNow) {
        SetItemText(IDC_REBOOT_QUESTION, IDS_REBOOT_AFTERALONE);
        Item(IDC_REBOOT_NOW).Enable(false);
        Item(IDC_REBOOT_LATER).Enable(false);
    }

    const bool hasReport = !context.GetLogFile().empty();
    const bool mustReadReport = hasReport && context.GetWarningFlag();
    Item(IDC_REPORT).Enable(hasReport);
    Item(IDC_FINISH).Enable(!mustReadReport);
    FocusItem(mustReadReport ? IDC_REPORT : IDC_FINISH);

    if (incomplete_ || needsReboot) return false;
    if (context.IsCustomLastAction()) LoadPostInstallActions();
    // A warning is news, which the setting does not hide.
    if (!CDisplayControlSettings().GetDisplayResultDialog() && !context.GetWarningFlag()) OnFinish();
    return false;
}

void CFinishPage::LoadFinishText() {
    InitBanner(incomplete_ ? IDS_CAN_TITLE : IDS_FIN_TITLE, incomplete_ ? IDS_CAN_SUBTITLE : IDS_FIN_SUBTITLE);
    const std::string text = ReadPageText(incomplete_ ? "KWCAN" : "KWFIN");
    Item(IDC_FINISH_TEXT).SetText(text.empty() ? GetResString(incomplete_ ? IDS_CAN_MESSAGE : IDS_FIN_MESSAGE) : text);
    SetItemText(IDC_FINISH, IDS_BUTTON_FINISH);
    SetItemText(IDC_REPORT, IDS_BUTTON_REPORT);
    SetItemText(IDC_FINISH_GROUP, IDS_REBOOT_TITLE);
    SetItemText(IDC_REBOOT_QUESTION, IDS_REBOOT_MESSAGE);
    SetItemText(IDC_REBOOT_NOW, IDS_REBOOT_YES);
    SetItemText(IDC_REBOOT_LATER, IDS_REBOOT_NO);
}

void CFinishPage::LoadPostInstallActions() {
    const CPostInstallActions file(PostInstallActionFile());
    actions_ = file.Actions();
    actions_.resize(std::min(actions_.size(), kActionBoxes));
    if (actions_.empty()) return;
    Item(IDC_FINISH_GROUP).SetText(file.Title());
    Offer(IDC_FINISH_GROUP, true);

    // The boxes share the room of the reboot question. Their places are measured from the window's corner but set
    // from the client area's, so they land a caption's height lower; starting above the question makes up for that.
    RECT page{};
    GetWindowRect(handle_, &page);
    const auto placeOf = [&](int id) {
        RECT place{};
        GetWindowRect(Item(id).Handle(), &place);
        OffsetRect(&place, -page.left, -page.top);
        return place;
    };
    const RECT radio = placeOf(IDC_REBOOT_NOW);
    const LONG boxHeight = placeOf(IDC_FIRST_ACTION).bottom - placeOf(IDC_FIRST_ACTION).top;
    const LONG questionTop = placeOf(IDC_REBOOT_QUESTION).top;
    const LONG rowHeight = (placeOf(IDC_FINISH_GROUP).bottom - questionTop) / static_cast<LONG>(actions_.size());
    LONG rowTop = questionTop - (radio.bottom - radio.top) * 3 / 2;
    int id = IDC_FIRST_ACTION;
    for (const ActionRecord& action : actions_) {
        const LONG y = rowTop + (rowHeight - 1) / 2 - boxHeight;
        SetWindowPos(Item(id).Handle(), nullptr, radio.left, y, radio.right - radio.left, boxHeight, SWP_NOZORDER);
        Item(id).SetText(action.text);
        Offer(id++, true);
        rowTop += rowHeight;
    }
}

void CFinishPage::RunCheckedActions() const {
    int id = IDC_FIRST_ACTION;
    for (const ActionRecord& action : actions_) {
        if (Item(id++).IsChecked()) OpenAction(handle_, action.file);
    }
}

void CFinishPage::OnCommand(int id, int) {
    if (id == IDC_FINISH && Item(IDC_FINISH).IsEnabled()) OnFinish();
    if (id == IDC_REPORT) OnReport();
}

void CFinishPage::OnFinish() {
    const bool reboot = Item(IDC_REBOOT_NOW).IsChecked() && Item(IDC_REBOOT_NOW).IsEnabled();
    // Messages are handled while Wipewell is waited for, and a second click must not start it again. Report would
    // enable Finish anew.
    Item(IDC_FINISH).Enable(false);
    Item(IDC_REPORT).Enable(false);
    LaunchWipewell(WipeMode::Deferred);
    RunCheckedActions();
    EndWith(PageResult::Finish);
    // Without an owner, since the page has ended; the run's exit code stands, whether or not the PC restarts.
    if (!StartEraser(reboot) && reboot) RebootOrAskAgain(nullptr);
}

void CFinishPage::OnReport() {
    Item(IDC_FINISH).Enable();
    CReportDialog(handle_, ReadReportText(), GetAppContext().GetLogFile()).DoModal();
    FocusItem(IDC_FINISH);
}

}  // namespace kw
