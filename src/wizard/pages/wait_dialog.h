#pragma once

#include <optional>

#include "base/thread.h"
#include "install/bindings/device_search.h"
#include "ui/dialog.h"
#include "wizard/controls/labels.h"

namespace kw {

/// Searches for devices on a worker thread and puts them into the found-device registry. Cancel asks the search to
/// stop; the dialog closes when it has.
class CDiscoveryWaitDialog : public Dialog {
public:
    explicit CDiscoveryWaitDialog(HWND owner);
    ~CDiscoveryWaitDialog() override;

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnOK() override {}
    void OnCancel() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void StartWorker();

    CGreyLabel rule_;
    CDeviceSearch search_;
    /// The worker's, until it has ended.
    std::optional<CFoundDeviceRegistry> found_;
    Thread worker_;
};

}  // namespace kw
