#pragma once

#include "base/handle.h"

namespace kw {

/// What becomes of the wizard that holds the guard when this one cannot have it.
enum class OtherInstance { BringToFront, LeaveAlone };

/// Makes this the only wizard for as long as `mutex` is held. When another one still runs after `patience`
/// milliseconds, returns false, and brings that one to the front when `other` says so.
[[nodiscard]] bool ClaimSingleInstance(KernelHandle& mutex, DWORD patience = 0,
                                       OtherInstance other = OtherInstance::BringToFront);

}  // namespace kw
