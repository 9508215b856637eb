#include "base/profile.h"

#include <windows.h>

#include <algorithm>

#include "base/path.h"
#include "base/text.h"

namespace kw {
namespace {

// The system tells an absent key from an empty one only by answering with the default.
constexpr char kAbsent[] = "-KEY-DEF";
// The system counts the bytes of a wide text in 16 bits, and may cut a longer one without a word.
constexpr size_t kLongestWrittenText = 32'766;

/// Reading drops blanks at the ends of a value, and one pair of quotes around it.
bool NeedsQuotes(const std::string& value) {
    const bool enclosed = value.size() >= 2 && value.front() == value.back() && FindAnyOf(value, "\"'") == 0;
    return enclosed || Trim(value) != value;
}

/// An empty name does not end the list: a ruling line of "=" signs is a key without a name.
std::vector<std::string> NamesIn(std::string_view block) {
    std::vector<std::string> names = SplitExactly(block, '\0');
    std::erase(names, "");
    return names;
}

}  // namespace

std::vector<std::string> ReadProfileList(const std::string& file, const char* section, const char* key) {
    const std::string path = AbsolutePath(file);
    if (path.empty()) return {};

    // A result that was cut ends within a few bytes of the buffer's end; how few depends on the system.
    constexpr DWORD kSlack = 4;
    std::string buffer;
    for (DWORD size = 512;; size *= 2) {
        buffer.assign(size, '\0');
        if (GetPrivateProfileStringA(section, key, kAbsent, buffer.data(), size, path.c_str()) < size - kSlack) break;
    }

    std::vector<std::string> texts = section && key ? std::vector{FieldText(buffer)} : NamesIn(buffer);
    if (texts.size() == 1 && EqualsNoCase(texts.front(), kAbsent)) return {};
    return texts;
}

std::optional<std::string> ReadProfileValue(const std::string& file, const std::string& section,
                                            const std::string& key) {
    std::vector<std::string> values = ReadProfileList(file, section.c_str(), key.c_str());
    if (values.empty()) return {};
    return std::move(values.front());
}

std::vector<std::string> ReadIniSectionNames(const std::string& file) {
    return ReadProfileList(file, nullptr, nullptr);
}

std::vector<std::string> ReadIniKeyNames(const std::string& file, const std::string& section) {
    return ReadProfileList(file, section.c_str(), nullptr);
}

bool IsWritableProfileValue(const std::string& section, const std::string& key, const std::string& value) {
    if (FindAnyOf(section + key + value, "\r\n") != kNotFound) return false;
    const size_t stored = value.size() + (NeedsQuotes(value) ? 2 : 0);
    return std::max({section.size(), key.size(), stored}) <= kLongestWrittenText;
}

bool WriteProfileValue(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value) {
    const std::string path = AbsolutePath(file);
    if (path.empty() || !IsWritableProfileValue(section, key, value)) return false;
    const std::string stored = NeedsQuotes(value) ? Quote(value) : value;
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), stored.c_str(), path.c_str());
}

void FlushProfile(const std::string& file) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, AbsolutePath(file).c_str());
}

}  // namespace kw
