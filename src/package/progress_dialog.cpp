#include "package/progress_dialog.h"

#include <utility>

namespace kw {
namespace {

constexpr UINT WM_QZ_STARTJOB = 0x4FA;
constexpr UINT WM_QZ_JOBDONE = 0x4FB;

constexpr UINT_PTR kStatusTimer = 1;
constexpr UINT kStatusMilliseconds = 100;

}  // namespace

ProgressDialog::ProgressDialog(int templateId, int statusId, HWND owner, std::string caption)
    : Dialog(templateId, owner), statusId_(statusId), caption_(std::move(caption)) {}

void ProgressDialog::Run(Job job) {
    job_ = std::move(job);
    DoModal();
    // A WM_QUIT ends the dialog early, while the job still uses this object.
    worker_.Wait();
}

bool ProgressDialog::OnInitDialog() {
    SetText(caption_);
    SetTimer(handle_, kStatusTimer, kStatusMilliseconds, nullptr);
    Post(WM_QZ_STARTJOB);
    return true;
}

void ProgressDialog::OnCancel() {
    state_.Cancel();
    Item(IDCANCEL).Enable(false);
}

std::optional<LRESULT> ProgressDialog::OnMessage(UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_QZ_STARTJOB: StartJob(); return 0;
        case WM_TIMER: ShowStatus(); return 0;
        case WM_QZ_JOBDONE: End(IDCANCEL); return 0;
        default: return {};
    }
}

void ProgressDialog::StartJob() {
    worker_ = Thread([this, dialog = WindowRef(handle_)] {
        job_(state_);
        dialog.Post(WM_QZ_JOBDONE);
    });
    if (!worker_) End(IDCANCEL);
}

void ProgressDialog::ShowStatus() {
    const std::string status = state_.Status();
    if (status != Item(statusId_).Text()) Item(statusId_).SetText(status);
}

}  // namespace kw
