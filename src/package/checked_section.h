#pragma once

#include <span>
#include <string>
#include <utility>

namespace kw {

/// Reads the values of one section of an INI file and remembers whether each was as demanded.
class CheckedSection {
public:
    CheckedSection(std::string file, std::string section) : file_(std::move(file)), section_(std::move(section)) {}

    bool IsValid() const { return valid_; }

    /// Empty when the key is absent.
    std::string Optional(const std::string& key) const;
    std::string NonEmpty(const std::string& key);
    /// The key must exist, though its value may be empty.
    std::string Present(const std::string& key);
    /// The index of the value among `choices`, in any letter case. An absent key counts as the empty text.
    size_t Choice(const std::string& key, std::span<const char* const> choices);
    /// "1" is true; "0", an empty value and an absent key are false.
    bool Flag(const std::string& key);

private:
    std::string file_;
    std::string section_;
    bool valid_ = true;
};

}  // namespace kw
