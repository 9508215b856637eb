#pragma once

#include <windows.h>

#include <string>

namespace kw {

/// What became of a summary record.
struct SummaryWrite {
    /// The system's error code when the record was dropped.
    DWORD error = ERROR_SUCCESS;

    explicit operator bool() const { return error == ERROR_SUCCESS; }
};

/// "tvqz_summ.csv" beside the install log: one line for each run, from any number of PCs at once. The writers take
/// turns through a lock file. The file is kept read-only and is rotated at about one megabyte.
class CSummaryLog {
public:
    /// An empty path means the file beside the run's install log.
    explicit CSummaryLog(const std::string& path = "");

    const std::string& GetPath() const { return path_; }

    /// Fails, and the record is dropped, when the lock stays busy for a second or the file cannot be written.
    [[nodiscard]] SummaryWrite WriteSummaryRecord() const;

private:
    bool Rotate() const;
    DWORD AppendSummaryText(const std::string& lines) const;

    std::string path_;
};

}  // namespace kw
