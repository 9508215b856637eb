// The ".IRC" files that hold texts and values for each language. They look like INI files, but names are
// case-sensitive, there are no comments, the last of two equal keys wins, and a value keeps its trailing blanks.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kw {

/// Narrow a key down, as in "Setup.Win2k.JAPANESE". Either may be empty.
struct Qualifiers {
    std::string first;
    std::string second;
};

class CKeyFile {
public:
    /// A file that cannot be read has no entries.
    explicit CKeyFile(const std::string& path) { LoadKeyFile(path); }

    /// The value of the most specific name that exists, out of key.first.second, key.second, key.first and key.
    /// When there is none, or that one is empty, the default.
    std::string LookupKeyValue(std::string_view section, std::string_view key, std::string_view defaultValue = "",
                               const Qualifiers& qualifiers = {}) const;

private:
    void LoadKeyFile(const std::string& path);

    std::map<std::string, std::string> entries_;
};

/// A language resource file, "KWRES???.IRC".
class CIrcFile {
public:
    explicit CIrcFile(const std::string& path) : file_(path) {}

    /// Empty when the file lacks the name.
    std::string LookupKeyValue(std::string_view name) const { return file_.LookupKeyValue("String", name); }

private:
    CKeyFile file_;
};

/// The one cached resource file; asking for another path replaces it.
const CIrcFile& GetIrcFile(const std::string& path);
void ReleaseIrcFile();

}  // namespace kw
