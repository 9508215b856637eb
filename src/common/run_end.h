// How a run ends in its log and its summary. The launcher uses it too, where it ends a continued run for good.
#pragma once

#include "common/app_context.h"

namespace kw {

/// The start-up, as the place of an error code in the log.
inline constexpr int kStartUpPlace = 40;

/// Writes the log's finish block and, with `LogSummary=ON`, the summary record, for the run context's exit code.
void WriteRunRecords();

/// Whether the run context's log is another file than the one that the run which waits for the next logon goes on
/// in.
bool HasLogApartFromPendingRun();

/// Sets the exit code of a continued run that ends for good at its start, before it has installed anything, and
/// gives the start-up as the place of its error. The error record says why.
void NoteContinuedRunEnd(ExitCode code);

/// `NoteContinuedRunEnd`, then `WriteRunRecords`.
void RecordContinuedRunEnd(ExitCode code);

}  // namespace kw
