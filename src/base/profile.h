// INI files, through the system's profile functions. Results of any length are read whole, and a relative file
// name is taken from the current folder, not from the Windows folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kw {

/// The names of all sections (no `section`), the key names of a section (no `key`), or the one value of a key.
/// What does not exist gives an empty list.
std::vector<std::string> ReadProfileList(const std::string& file, const char* section, const char* key);

/// Nothing for an absent key; a key with an empty value gives an empty text.
std::optional<std::string> ReadProfileValue(const std::string& file, const std::string& section,
                                            const std::string& key);
std::vector<std::string> ReadIniSectionNames(const std::string& file);
std::vector<std::string> ReadIniKeyNames(const std::string& file, const std::string& section);

/// Whether `WriteProfileValue` takes the value: it has no line break and is not too long.
bool IsWritableProfileValue(const std::string& section, const std::string& key, const std::string& value);

/// Writes the value so that it reads back unchanged. One that is not writable is refused.
[[nodiscard]] bool WriteProfileValue(const std::string& file, const std::string& section, const std::string& key,
                                     const std::string& value);

/// Windows 9x keeps written values in a cache; call this before the file is copied or read as bytes.
void FlushProfile(const std::string& file);

}  // namespace kw
