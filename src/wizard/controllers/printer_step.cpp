#include "wizard/controllers/printer_step.h"

#include "base/singleton.h"
#include "install/scenario/scenario_document.h"
#include "wizard/app/main_frame.h"
#include "wizard/controllers/component_step.h"
#include "wizard/controllers/selection_records.h"
#include "wizard/pages/printer_page.h"

namespace kw {

void CPrinterStep::Start() {
    if (LoadDescription()) Post(WM_KW_QUICKLICENSEPAGE);
}

LRESULT CPrinterStep::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KW_QUICKLICENSEPAGE:
            if (ShowLicensePage()) Post(WM_KW_PRINTERPAGE);
            return 1;
        case WM_KW_PRINTERPAGE: OnPrinterPage(); return 1;
        default: return CWizardStep::OnMessage(message, wParam, lParam);
    }
}

void CPrinterStep::OnPrinterPage() {
    switch (CPrinterPage().Run()) {
        case PageResult::Next: InstallPrinters(); break;
        case PageResult::Back: Post(WM_KW_QUICKLICENSEPAGE); break;
        case PageResult::Manual: HandOverToComponentMode(); break;
        case PageResult::Unmade: AbortForUnmadePage(); break;
        default: EndWithRecord(ExitCode::Cancelled); break;
    }
}

void CPrinterStep::InstallPrinters() {
    ScenarioRecords& records = GetScenario().Records();
    BuildPrinterRecords(Description(), records);
    OpenInstallLog().WriteLogSelectPrinter(records.SelectedPrinters());
    GetAppContext().ReadSilentInstallSettings();
    GetInstallList().MoveDependentComponentItemsLast();
    StartScenarioInstaller();
}

void CPrinterStep::HandOverToComponentMode() {
    CAppContext& context = GetAppContext();
    context.SetRunMode(RunMode::Component);
    context.SetDriverKind(ReadCatalogSetting("DriverKind"));
    context.SetFromStartDialog();
    GetComponentStep().Start();
}

CPrinterStep& GetPrinterStep() {
    return Singleton<CPrinterStep>::Get();
}

void ReleasePrinterStep() {
    Singleton<CPrinterStep>::Release();
}

}  // namespace kw
