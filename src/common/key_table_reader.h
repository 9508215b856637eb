// Reads an INI file by tables: one of the section kinds, and for each kind one of its keys.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/text.h"

namespace kw {

enum class Presence { Optional, Mandatory };

/// One key of a section, and the field of the section's record that holds its value.
template <typename Record>
struct KeyTableEntry {
    const char* name;
    std::string Record::*field;
    Presence presence = Presence::Optional;
    const char* defaultValue = "";
};

/// A key of a section of the file.
struct KeyPlace {
    std::string section;
    std::string key;
};

class CIniKeyTableReader {
public:
    explicit CIniKeyTableReader(std::string path) : path_(std::move(path)) {}
    virtual ~CIniKeyTableReader() = default;

    const std::string& GetPath() const { return path_; }
    /// The mandatory key at which the reading stopped, if it did.
    const std::optional<KeyPlace>& GetMissingKey() const { return missingKey_; }
    /// The key whose value the reading refused, if it did.
    const std::optional<KeyPlace>& GetRefusedValue() const { return refusedValue_; }

    /// Nothing for an absent key.
    std::optional<std::string> ReadProfileValue(const std::string& section, const std::string& key) const;
    std::vector<std::string> ReadSectionNames() const;
    std::vector<std::string> ReadKeyNames(const std::string& section) const;

protected:
    /// Hands each section, in file order, to `ParseSection` with the index of the first kind that its name begins
    /// with, in any letter case. Other sections are ignored. False when the file has no sections or one is refused.
    [[nodiscard]] bool ReadAllSections(std::span<const char* const> kinds);
    virtual bool ParseSection(const std::string& /*section*/, size_t /*kind*/) { return true; }

    /// Fills the record with the raw values: an absent key gives its default, and an empty value stays empty.
    /// False when a mandatory key is absent.
    template <typename Record, typename KeyTable>
    [[nodiscard]] bool ReadRecord(const std::string& section, const KeyTable& keys, Record& record) {
        // Most keys are optional and left out, and the system opens the file anew for each one that is asked for.
        const std::vector<std::string> present = ReadKeyNames(section);
        for (const auto& key : keys) {
            std::optional<std::string> value;
            if (ListContainsNoCase(present, key.name)) value = ReadProfileValue(section, key.name);
            if (!value && key.presence == Presence::Mandatory) {
                missingKey_ = KeyPlace{section, key.name};
                return false;
            }
            record.*key.field = value.value_or(key.defaultValue);
        }
        return true;
    }

    /// For a reader that stops at a value that it cannot use.
    void RefuseValue(const std::string& section, const std::string& key) { refusedValue_ = KeyPlace{section, key}; }

private:
    std::string path_;
    std::optional<KeyPlace> missingKey_;
    std::optional<KeyPlace> refusedValue_;
};

}  // namespace kw
