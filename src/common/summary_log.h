#pragma once

#include <string>

namespace kw {

/// "tvqz_summ.csv" beside the install log: one line for each run, from any number of PCs at once. The writers take
/// turns through a lock file. The file is kept read-only and is rotated at about one megabyte.
class CSummaryLog {
public:
    /// An empty path means the file beside the run's install log.
    explicit CSummaryLog(const std::string& path = "");

    /// False, and the record is dropped, when the lock stays busy for a second or the file cannot be written.
    bool WriteSummaryRecord() const;

private:
    bool Rotate() const;
    bool AppendSummaryText(const std::string& lines) const;

    std::string path_;
};

}  // namespace kw
