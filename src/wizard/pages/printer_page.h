#pragma once

#include "wizard/controls/printer_list.h"
#include "wizard/pages/wizard_page.h"

namespace kw {

/// Lets the user pick printers. After `Next`, the found-device registry holds just those.
class CPrinterPage : public CWizardPage {
public:
    CPrinterPage() : CWizardPage(IDD_PRINTERS) {}

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnCancel() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void StartRefresh() const;
    void Refresh();
    void FitColumns() const;
    void OnInstall();
    void OnManual();

    CPrinterListCtrl list_;
    /// Without TCP/IP there is no network to search again.
    bool offersRefresh_ = false;
};

}  // namespace kw
