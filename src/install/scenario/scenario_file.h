#pragma once

#include <string>

#include "common/key_table_reader.h"
#include "install/scenario/records.h"

namespace kw {

/// Reads a scenario into records. After a failure they hold the sections that came before it.
class CScenarioFile : public CIniKeyTableReader {
public:
    /// An empty path reads nothing and is no failure.
    explicit CScenarioFile(std::string path);

    /// The file cannot be read, has no section of a scenario, holds a port setting that is too long or a PassThrough
    /// key or value that no file can hold, which `GetRefusedValue` then names, lacks a mandatory key, which
    /// `GetMissingKey` then names, or is a continuation copy that was cut short.
    bool IsLoadFailed() const { return loadFailed_; }

    ScenarioRecords& Records() { return records_; }
    const ScenarioRecords& Records() const { return records_; }

private:
    bool ParseSection(const std::string& section, size_t kind) override;
    template <typename Record, typename KeyTable>
    bool Append(const std::string& section, const KeyTable& keys, std::vector<Record>& list);
    bool AppendInstall(const std::string& section);
    bool AppendPort(const std::string& section);
    bool AppendPassThrough(const std::string& section);
    bool IsDone(const std::string& section) const;
    /// False for a continuation copy that lacks its end or some of its sections.
    bool IsWholeCopy() const;

    ScenarioRecords records_;
    bool sawSection_ = false;
    bool loadFailed_ = false;
};

}  // namespace kw
