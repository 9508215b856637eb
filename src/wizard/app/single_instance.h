#pragma once

#include "base/handle.h"

namespace kw {

/// Makes this the only wizard for as long as `mutex` is held. When another one runs, brings that to the front and
/// returns false.
[[nodiscard]] bool ClaimSingleInstance(KernelHandle& mutex);

}  // namespace kw
