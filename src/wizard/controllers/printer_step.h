#pragma once

#include "wizard/controllers/wizard_step.h"

namespace kw {

/// The controller of the quick mode: the user picks printers, and gets what they need.
class CPrinterStep : public CWizardStep {
public:
    void Start() override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPrinterPage();
    void InstallPrinters();
    static void HandOverToComponentMode();
};

CPrinterStep& GetPrinterStep();
void ReleasePrinterStep();

}  // namespace kw
