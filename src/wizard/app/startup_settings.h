#pragma once

#include <optional>
#include <string>

#include "common/app_context.h"

namespace kw {

/// Fills the run context from the command line, the machine and the description or scenario file, and checks that
/// the run has what it needs. Returns the exit code when this process is not to go on: after an error, which is in
/// the error record, or because the run went on under another account or was declined.
std::optional<ExitCode> LoadStartupSettings();

/// Only a registered continuation that has not gone on yet may continue. Another start, by hand, beside the running
/// continuation or after the run has ended, would install again what was done, or take the files of the run that
/// goes on; it is refused before it touches any file.
[[nodiscard]] bool IsContinuationOfThisRun();

/// Whether the language file of the chosen display language is there. Without it the log has no texts, and a run
/// that is refused for it writes none.
[[nodiscard]] bool HasLanguageFile();

/// False, with the error pending, when the scenario names a user table that is missing or has no row for this PC.
/// It refuses the scenario, and so comes once the run may write its log.
[[nodiscard]] bool CheckUserTable();

/// A continued run that failed a check of its start, which the next logon may pass: it is registered to start then
/// again, and the log says why it did not go on now. When it cannot be registered, the run ends for good.
void PostponeContinuedRun(const std::string& reason);

}  // namespace kw
