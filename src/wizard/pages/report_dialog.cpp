#include "wizard/pages/report_dialog.h"

#include <windows.h>

#include <commdlg.h>

#include "base/text.h"
#include "common/app_context.h"
#include "common/messages.h"
#include "wizard/res/resource.h"

namespace kw {

CReportDialog::CReportDialog(HWND owner, std::string text, std::string logFile)
    : Dialog(IDD_REPORT, owner), text_(std::move(text)), logFile_(std::move(logFile)) {}

bool CReportDialog::OnInitDialog() {
    SetText(GetResString(IDS_REPORT_TITLE));
    Item(IDC_CLIPBOARD).SetText(GetResString(IDS_BUTTON_CLIP));
    Item(IDC_SAVE).SetText(GetResString(IDS_BUTTON_SAVE));
    Item(IDC_REPORT_OK).SetText(GetResString(IDS_BUTTON_OK));
    Item(IDC_REPORT_TEXT).SetText(text_);
    SetForegroundWindow(handle_);
    FocusItem(IDC_REPORT_OK);
    return false;
}

void CReportDialog::OnCommand(int id, int) {
    switch (id) {
        case IDC_CLIPBOARD: OnClipboard(); break;
        case IDC_SAVE: SaveReport(); break;
        case IDC_REPORT_OK: OnOK(); break;
    }
}

void CReportDialog::OnOK() {
    End(IDC_REPORT_OK);
}

void CReportDialog::OnClipboard() const {
    const WindowRef edit = Item(IDC_REPORT_TEXT);
    edit.Send(EM_SETSEL, 0, -1);
    edit.Send(WM_COPY);
    edit.Send(EM_SETSEL, static_cast<WPARAM>(-1), -1);
    edit.Send(EM_SCROLLCARET);
}

void CReportDialog::SaveReport() const {
    const CAppContext& context = GetAppContext();
    const std::string filter = ReplaceAll(GetMessageText(IDS_REPORT_FILTER) + "|", "|", {"\0", 1});
    std::string path = "Kwlog.txt";
    path.resize(MAX_PATH);
    OPENFILENAMEA request{
        // Systems before Windows 2000 refuse the longer record.
        .lStructSize = static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A),
        .hwndOwner = handle_,
        .lpstrFilter = filter.c_str(),
        .lpstrFile = path.data(),
        .nMaxFile = MAX_PATH,
        .lpstrInitialDir = context.GetTempFolder().c_str(),
        .Flags = OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_CREATEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_OVERWRITEPROMPT,
        .lpstrDefExt = "txt",
    };
    const bool chosen = GetSaveFileNameA(&request);
    SetCurrentDirectoryA(context.GetProgramFolder().c_str());
    if (chosen && !CopyFileA(logFile_.c_str(), path.c_str(), FALSE)) {
        ShowAppText(handle_, Substitute(GetMessageText(IDS_REPORT_SAVE_FAILED), FieldText(path)),
                    MB_OK | MB_ICONEXCLAMATION);
    }
}

}  // namespace kw
