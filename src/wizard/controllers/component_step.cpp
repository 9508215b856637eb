#include "wizard/controllers/component_step.h"

#include "base/singleton.h"
#include "install/scenario/scenario_document.h"
#include "wizard/app/main_frame.h"
#include "wizard/controllers/selection_records.h"
#include "wizard/installers/component_installer.h"
#include "wizard/pages/component_page.h"

namespace kw {

void CComponentStep::Start() {
    if (LoadDescription()) Post(GetAppContext().IsFromStartDialog() ? WM_KW_COMPONENTPAGE : WM_KW_LICENSEPAGE);
}

LRESULT CComponentStep::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KW_LICENSEPAGE:
            if (ShowLicensePage()) Post(WM_KW_COMPONENTPAGE);
            return 1;
        case WM_KW_COMPONENTPAGE: RunSelectionPage(); return 1;
        default: return CWizardStep::OnMessage(message, wParam, lParam);
    }
}

void CComponentStep::RunSelectionPage() {
    const PageResult result = CComponentPage().Run();
    if (result == PageResult::Next) {
        InstallSelection();
    } else if (result == PageResult::Back) {
        Post(WM_KW_LICENSEPAGE);
    } else if (result == PageResult::Unmade) {
        AbortForUnmadePage();
    } else if (GetAppContext().GetRunCount() != 0) {
        // The button read Finish.
        Post(WM_KW_STEPDONE);
    } else {
        EndWithRecord(ExitCode::Cancelled);
    }
}

void CComponentStep::InstallSelection() {
    BuildComponentRecords(Description(), GetScenario().Records());
    std::vector<std::string> names;
    for (const InstallItem& item : GetInstallList()) {
        if (item.IsPending()) names.push_back(item.resolved.componentName);
    }
    OpenInstallLog().WriteLogSelectComponent(names);
    GetComponentInstaller().Start(handle_, Description());
}

void CAutoComponentStep::RunSelectionPage() {
    AutoSelectItems();
    InstallSelection();
}

void CAutoComponentStep::AutoSelectItems() {
    for (InstallItem& item : GetInstallList()) item.checked = ItemIsPreselected(item);
}

CComponentStep& GetComponentStep() {
    return Singleton<CComponentStep>::Get();
}

CComponentStep& GetAutoComponentStep() {
    return Singleton<CAutoComponentStep>::Get();
}

void ReleaseComponentStep() {
    Singleton<CComponentStep>::Release();
    Singleton<CAutoComponentStep>::Release();
}

}  // namespace kw
