#pragma once

#include <string>

#include "packrunner/update_decision.h"

namespace kw {

struct Confirmation {
    /// The caption of this and every later window of the run.
    std::string title;
    std::string question;
};

/// What the user is asked before an update other than `Update::None`.
Confirmation MakeConfirmation(Update update, const CPackageInfo& package, const InstalledProducts& installed);

}  // namespace kw
