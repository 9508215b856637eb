#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "base/thread.h"
#include "package/job.h"
#include "ui/dialog.h"

namespace kw {

/// Runs one job on a worker thread, shows its status and offers Cancel. It stays open until the job has ended.
class ProgressDialog : private Dialog {
public:
    using Job = std::function<void(JobState&)>;

    /// The template has a Cancel button and the static control `statusId`.
    ProgressDialog(int templateId, int statusId, HWND owner, std::string caption = "");

    /// When the system has no dialog or no thread to give, the job is never called.
    void Run(Job job);
    /// True even if the job ended before it could notice.
    bool WasCancelled() const { return state_.IsCancelled(); }

private:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void StartJob();
    void ShowStatus();

    int statusId_;
    std::string caption_;
    Job job_;
    JobState state_;
    Thread worker_;
};

}  // namespace kw
