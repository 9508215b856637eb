#include "wizard/pages/report_dialog.h"

#include <windows.h>

#include <commdlg.h>

#include "base/text.h"
#include "common/app_context.h"
#include "common/messages.h"
#include "wizard/res/resource.h"

namespace kw {

std::optional<size_t> ReportBoxCapacity(OsKind kind) {
    // A multiline edit box of Windows 95, 98 and Me holds at most 64 KB, less what the box keeps for itself there.
    constexpr size_t kWin9xCapacity = 60'000;
    if (kind == OsKind::Win9x) return kWin9xCapacity;
    return {};
}

std::string FitReportText(std::string_view log, std::optional<size_t> capacity, std::string_view note) {
    if (!capacity || log.size() <= *capacity) return std::string(log);
    const std::string head = std::string(note) + "\r\n\r\n";
    const size_t room = *capacity > head.size() ? *capacity - head.size() : 0;
    // Above 0, since the log is longer than the box.
    const size_t earliest = log.size() - room;
    // A line feed is never the second byte of a character, so what follows one starts a character.
    size_t start = log.find('\n', earliest - 1) + 1;
    if (start == 0 || start == log.size()) {
        // The last line alone is longer than the box: it is cut where a character starts.
        for (start = 0; start < earliest;) start += CharLength(log, start);
    }
    return head + std::string(log.substr(start));
}

CReportDialog::CReportDialog(HWND owner, std::string text, std::string logFile)
    : Dialog(IDD_REPORT, owner), text_(std::move(text)), logFile_(std::move(logFile)) {}

bool CReportDialog::OnInitDialog() {
    SetText(GetResString(IDS_REPORT_TITLE));
    Item(IDC_CLIPBOARD).SetText(GetResString(IDS_BUTTON_CLIP));
    Item(IDC_SAVE).SetText(GetResString(IDS_BUTTON_SAVE));
    Item(IDC_REPORT_OK).SetText(GetResString(IDS_BUTTON_OK));
    ShowReportText();
    SetForegroundWindow(handle_);
    FocusItem(IDC_REPORT_OK);
    return false;
}

void CReportDialog::ShowReportText() const {
    const std::string note = GetMessageText(IDS_REPORT_SHORTENED);
    const WindowRef box = Item(IDC_REPORT_TEXT);
    std::string shown = FitReportText(text_, ReportBoxCapacity(GetOsVersionInfo().GetOsKind()), note);
    // A box that refuses the text, as one of Windows 9x does one that is too long, would stay empty without a word.
    if (!SetWindowTextA(box.Handle(), shown.c_str())) {
        shown = FitReportText(text_, ReportBoxCapacity(OsKind::Win9x), note);
        SetWindowTextA(box.Handle(), shown.c_str());
    }
    // The note is to be read first. Posted, since the dialog's first activation moves the view to the end.
    if (shown.size() != text_.size()) {
        box.Post(EM_SETSEL, 0, 0);
        box.Post(EM_SCROLLCARET);
    }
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
