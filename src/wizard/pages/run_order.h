// The order in which the pages list the ticked items that have not run yet. It is that of the scenario installer's
// passes, except that `OneInstall` items stand behind the drivers and the licence page does not move after-reboot
// actions to the front.
#pragma once

#include <string>
#include <vector>

#include "install/engine/install_list.h"

namespace kw {

/// With `forceReboot`, the driver installer's dependants and the last components have places of their own.
std::vector<std::string> BuildLicenseComponentList(CInstallList& items, bool forceReboot);

struct ProgressPlan {
    std::vector<InstallItem*> rows;
    /// The setup programs that will run: after-reboot actions share a row, and drivers share a step.
    int steps = 0;
};

ProgressPlan PlanProgress(CInstallList& items, bool forceReboot);

}  // namespace kw
