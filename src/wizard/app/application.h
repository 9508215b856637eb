#pragma once

#include "wizard/app/single_instance.h"

namespace kw {

class CKitwrightApp {
public:
    /// True when a mode has been started and the message loop is to run.
    [[nodiscard]] bool InitInstance();
    /// Returns the process exit code.
    int ExitInstance();

private:
    bool InitChecks();

    InstanceGuard instanceGuard_;
};

}  // namespace kw
