// Which of the description's components a run offers.
#pragma once

#include <string>

#include "common/app_context.h"
#include "install/engine/install_list.h"

namespace kw {

struct CandidateRun {
    RunMode mode;
    std::string displayLanguage;
    std::string osKeyword;
    bool isAdmin;
    /// Comma-separated; empty for all.
    std::string kinds;
};

bool IsComponentCandidate(const ComponentValues& component, const CandidateRun& run);

/// These set the offered flags and first ticks of the install list, and the run context's counts.
void MarkOfferedItemsQuick();
void MarkOfferedItemsCustom();

/// False, with the error recorded, when nothing is offered or any item could not be installed as it is described.
[[nodiscard]] bool ValidateInstallItems();

}  // namespace kw
