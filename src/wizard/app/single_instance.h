#pragma once

#include "base/handle.h"

namespace kw {

/// Makes this the only wizard for as long as `mutex` is held. When another one still runs after `patience`
/// milliseconds, brings that to the front and returns false.
[[nodiscard]] bool ClaimSingleInstance(KernelHandle& mutex, DWORD patience = 0);

}  // namespace kw
