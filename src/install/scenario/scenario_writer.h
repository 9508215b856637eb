// Writes scenario records to files. Each writer replaces the old file, and returns false when the new one is not
// complete.
#pragma once

#include <optional>
#include <string>

#include "common/key_table_reader.h"
#include "install/scenario/records.h"

namespace kw {

/// Whether a new file is complete. One that is not names the first value that no profile file can hold, when that
/// was the cause.
struct WrittenFile {
    bool complete = false;
    std::optional<KeyPlace> refusedValue;

    explicit operator bool() const { return complete; }
    /// The path, and the section and key of the refused value, as the error's parameter shows them.
    std::string Describe(const std::string& path) const;
};

/// The copy that a run continues from after a reboot: all records but the Delete. ones, each with its done flag. The
/// values are as written, so that the continued run expands them anew; only the log's path is the one that this run
/// writes to.
[[nodiscard]] WrittenFile WriteScenario(const ScenarioRecords& records, const std::string& path);

// The driver installer's input file, which %INPUTFILE% names: only the keys that it needs, expanded, with one section
// for each target system.

/// For a scenario or a quick install: Generic, Uninstall., Install., Port., PrinterObject. and PassThrough. A printer
/// whose port could not be made is left out, and so is that port.
[[nodiscard]] WrittenFile WriteScenarioInputFile(const ScenarioRecords& records);
/// For a choice of components: Generic, Install. and the order of the drivers.
[[nodiscard]] WrittenFile WriteComponentInputFile(const ScenarioRecords& records);

/// Gives records that no file was read for their one Generic record.
void ResetGenericFromContext(ScenarioRecords& records);

}  // namespace kw
