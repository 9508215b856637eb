// An INI file that is changed in memory and written back a whole section at a time. The order of the keys is kept, and
// whatever stands outside them, such as a comment on a section's line.
#pragma once

#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace kw {

class CIniFileException : public std::exception {};

struct IniKey {
    std::string name;
    /// Nothing for a line without "=".
    std::optional<std::string> value;
};

struct IniSection {
    std::string name;
    std::vector<IniKey> keys;

    /// Changes the key of exactly this name, or adds it at the end.
    void Set(const std::string& key, const std::string& value);
};

class IniFile {
public:
    explicit IniFile(const std::string& path);

    /// The section of exactly this name, loaded on first use, or a new one. It stays valid until `Save`. Throws
    /// `CIniFileException` when the file exists and cannot be read.
    IniSection& Section(const std::string& name);
    /// Writes the sections that were asked for and have keys.
    [[nodiscard]] bool Save();

private:
    std::string path_;
    std::deque<IniSection> sections_;
};

}  // namespace kw
