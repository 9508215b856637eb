#include "common/run_end.h"

#include "base/file.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/run_keys.h"
#include "common/summary_log.h"

namespace kw {

void WriteRunRecords() {
    CAppContext& context = GetAppContext();
    context.SetRunEndRecorded();
    OpenInstallLog().WriteLogFinish();
    // Going on past a failure is the user's choice, and the record tells the administrator what it cost.
    context.SetRunSuccessful(context.GetExitCode() == ExitCode::Done && !context.HasPassedFailure());
    if (!context.GetLogSummary()) return;
    // An administrator who misses a run in the summary finds why in its log.
    const CSummaryLog summary;
    if (const SummaryWrite written = summary.WriteSummaryRecord(); !written)
        OpenInstallLog().WriteLogSummaryDropped(summary.GetPath(), written.error);
}

// The copy names the log as it was chosen, or names none for the default one of the account that began it, which is
// beside the copy. A copy that holds no such value at all cannot tell, and then the log may be the same.
bool HasLogApartFromPendingRun() {
    const std::string copy = ReadContinuationMark();
    if (!ListContainsNoCase(ReadIniKeyNames(copy, "Generic"), "LogFile")) return false;
    const std::string named = ReadProfileValue(copy, "Generic", "LogFile").value_or("");
    const std::string pendingLog = named.empty() ? FolderOf(copy) + kDefaultLogFile : named;
    // Another PC's name for a share, or a mapped drive, may name the same file.
    return !IsSameFileOrFolder(pendingLog, GetAppContext().GetLogFile());
}

void NoteContinuedRunEnd(ExitCode code) {
    GetErrorRecord().SetErrorDetail(kStartUpPlace, static_cast<int>(code));
    GetAppContext().SetExitCode(code);
    // The finish block of a cancelled run names no error.
    if (code == ExitCode::Cancelled) OpenInstallLog().WriteLogPendingError(true);
}

void RecordContinuedRunEnd(ExitCode code) {
    NoteContinuedRunEnd(code);
    WriteRunRecords();
}

}  // namespace kw
