// The two instances of the launcher. The first opens the image to the scenario's account, starts the second under
// it and waits; the second starts the wizard and signals the launcher event.
#pragma once

#include <optional>
#include <string>

#include "common/account.h"
#include "launcher/qzsetup/launcher.h"
#include "launcher/qzsetup/settings.h"

namespace kw {

/// Returns how the second instance fared, or nothing when it could not be started. Either way the folder has its old
/// DACL again.
std::optional<LauncherExit> RelaunchAsScenarioUser(const LauncherSettings& settings, const std::string& folder,
                                                   const Credentials& account);

void SignalLauncherEvent();

}  // namespace kw
