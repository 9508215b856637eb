// The ticked items that have not run yet, in the order in which the scenario installer will run them.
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
