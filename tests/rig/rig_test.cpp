// What every other test takes for granted of the sandbox that it runs in.
#include "support/system.h"

namespace kw::test {

TEST_CASE("a program that crashes ends at once, with the fault as its exit code") {
    if (Role() == "crash") {
        // Volatile, so that the write is not left out. Where the build checks pointers as they are used, a null one
        // is an illegal instruction rather than an access violation.
        int* volatile nowhere = nullptr;
        *nowhere = 1;
        return;
    }
    // Had a debugger been started, it would wait for somebody to close it, and the case for its time limit.
    const DWORD code = StartCopyOfTest("crash").WaitForExit();
    CHECK((code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION));
}

}  // namespace kw::test
