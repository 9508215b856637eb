#include "common/summary_log.h"

#include <vector>

#include "base/csv.h"
#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/string_table.h"

namespace kw {
namespace {

constexpr uint64_t kRotationSize = 1'024'000;
constexpr int kRotatedFiles = 10;

/// The lock is held until the handle is closed.
KernelHandle LockSummaryFile(const std::string& folder) {
    return OpenTakingTurns(folder + "tvqz_logs.sem", GENERIC_READ, 0, FILE_ATTRIBUTE_HIDDEN);
}

/// The last error, which a failure must never leave as success: a short write, for one, sets none.
DWORD ErrorOfFailure() {
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    return JoinCsvLine(fields) + "\r\n";
}

std::string HeaderLine() {
    return CsvLine({GetResString(IDS_SUMMARY_TITLE_TIME), GetResString(IDS_SUMMARY_TITLE_HOST),
                    GetResString(IDS_SUMMARY_TITLE_USER), GetResString(IDS_SUMMARY_TITLE_RESULT),
                    GetResString(IDS_SUMMARY_TITLE_LOGFILENAME)});
}

std::string RecordLine(const CAppContext& context) {
    return CsvLine({context.GetRunStartTime(), context.GetMachineName(), context.GetRunUserName(),
                    GetResString(context.IsRunSuccessful() ? IDS_SUMMARY_RESULT_OK : IDS_SUMMARY_RESULT_NG),
                    context.GetLogFile()});
}

}  // namespace

CSummaryLog::CSummaryLog(const std::string& path)
    : path_(path.empty() ? FolderOf(GetAppContext().GetLogFile()) + "tvqz_summ.csv" : path) {}

SummaryWrite CSummaryLog::WriteSummaryRecord() const {
    const std::string header = HeaderLine();
    const std::string record = RecordLine(GetAppContext());

    const KernelHandle lock = LockSummaryFile(FolderOf(path_));
    if (!lock) return {ErrorOfFailure()};
    const auto size = FileSize(path_);
    const DWORD sizeError = ErrorOfFailure();
    if (!size && PathExists(path_)) return {sizeError};
    // When the rotation fails the record still goes into the old file, which is better than losing it.
    const bool isNew = size.value_or(0) == 0 || (*size >= kRotationSize && Rotate());
    return {AppendSummaryText(isNew ? header + record : record)};
}

bool CSummaryLog::Rotate() const {
    const auto numbered = [&](int n) { return WithoutExtension(path_) + std::to_string(n) + ExtensionOf(path_); };
    int free = 1;
    while (free <= kRotatedFiles && PathExists(numbered(free))) ++free;
    if (free > kRotatedFiles) {
        if (!RemoveEntry(numbered(1))) return false;
        for (free = 1; free < kRotatedFiles; ++free) {
            if (!MoveFileA(numbered(free + 1).c_str(), numbered(free).c_str())) return false;
        }
    }
    return MoveFileA(path_.c_str(), numbered(free).c_str());
}

DWORD CSummaryLog::AppendSummaryText(const std::string& lines) const {
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The lock keeps only the writers apart; another program may be reading the file for a moment.
    KernelHandle file = OpenTakingTurns(path_, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL);
    const DWORD error = file && AppendBytes(file.Get(), lines) ? ERROR_SUCCESS : ErrorOfFailure();
    file.Reset();
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY);
    return error;
}

}  // namespace kw
