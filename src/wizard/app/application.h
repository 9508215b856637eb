#pragma once

#include "base/handle.h"

namespace kw {

class CKitwrightApp {
public:
    /// True when a mode has been started and the message loop is to run.
    [[nodiscard]] bool InitInstance();
    /// Returns the process exit code.
    int ExitInstance();

private:
    enum class StartCheck {
        Passed,
        Refused,
        /// The scenario is refused, in a run that writes its log and record for that.
        ScenarioRefused,
    };
    StartCheck InitChecks();

    KernelHandle instanceMutex_;
};

}  // namespace kw
