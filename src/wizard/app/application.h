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
    enum class StartCheck {
        Passed,
        /// Refused without a record: the log is another run's, or could not say why.
        Refused,
        /// Refused in a run that holds the guard and so writes its log and record for that.
        RefusedWithRecord,
        /// Refused while another run waits to go on at the next logon, in a log of its own: it records so, and
        /// leaves the waiting run's files alone.
        RefusedBesidePendingRun,
    };
    StartCheck InitChecks();

    InstanceGuard instanceGuard_;
    /// The start was turned away by another install or by a run that waits, and may go on at a later logon.
    bool turnedAway_ = false;
};

/// Lets go of the install guard of the running wizard, for a start that installs nothing and has written its record,
/// before it shows why it ends: a run that starts meanwhile is then not put off by it. Its image stays marked as in
/// use until it ends, since the clean-up that it started may still remove it.
void LetGoOfInstallGuard();

}  // namespace kw
