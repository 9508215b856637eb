#pragma once

#include <string>

#include "base/handle.h"

namespace kw {

/// What becomes of the wizard that holds the guard when this one cannot have it.
enum class OtherInstance { BringToFront, LeaveAlone };

/// What a wizard holds for as long as it runs.
struct InstanceGuard {
    /// One install at a time.
    KernelHandle install;
    /// Tells other wizards that its image is in use.
    KernelHandle image;
};

/// Makes this the only wizard for as long as `guard` is held, and marks `imageFolder` as in use meanwhile. When another
/// one still runs after `patience` milliseconds, returns false, and brings that one to the front when `other` says so.
[[nodiscard]] bool ClaimSingleInstance(InstanceGuard& guard, const std::string& imageFolder, DWORD patience = 0,
                                       OtherInstance other = OtherInstance::BringToFront);

}  // namespace kw
