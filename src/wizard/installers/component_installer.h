#pragma once

#include "install/description/setup_description.h"
#include "install/engine/install_engine.h"

namespace kw {

/// Runs the ticked components' setup programs with their interactive switches. It has no page of its own, and the
/// first failure ends the run.
class CComponentInstaller : public CInstallEngine {
public:
    CComponentInstaller();

    /// The description must outlive the run. At its end the owner gets WM_KW_COMPONENTPAGE or WM_KW_STEPDONE, but the
    /// wizard writes its records and closes once a `OneInstall` component has started, unless there is more to tell.
    void Start(HWND owner, const CSetupDescription& description);

private:
    bool BeginItem(InstallItem* item, int pass) override;
    void OnItemDone(InstallItem& item, int pass, ReportFlags flags) override;
    void OnRunComplete() override;
    void WriteInputFile();

    const CSetupDescription* description_ = nullptr;
};

CComponentInstaller& GetComponentInstaller();
void ReleaseComponentInstaller();

}  // namespace kw
