#pragma once

#include <optional>
#include <string>

#include "common/app_context.h"

namespace kw {

/// Fills the run context from the command line, the machine and the description or scenario file, and checks that
/// the run has what it needs. Returns the exit code when this process is not to go on: after an error, which is in
/// the error record, or because the run went on under another account or was declined.
std::optional<ExitCode> LoadStartupSettings();

/// A continued run that failed a check of its start, which the next logon may pass: it is registered to start then
/// again, and the log says why it did not go on now. When it cannot be registered, the run ends for good.
void PostponeContinuedRun(const std::string& reason);

}  // namespace kw
