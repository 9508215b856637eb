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
    bool InitChecks();

    KernelHandle instanceMutex_;
};

}  // namespace kw
