#include "package/checked_section.h"

#include "base/profile.h"
#include "base/text.h"

namespace kw {

std::string CheckedSection::Optional(const std::string& key) const {
    return ReadProfileValue(file_, section_, key).value_or("");
}

std::string CheckedSection::NonEmpty(const std::string& key) {
    std::string value = Optional(key);
    if (value.empty()) valid_ = false;
    return value;
}

std::string CheckedSection::Present(const std::string& key) {
    const auto value = ReadProfileValue(file_, section_, key);
    if (!value) valid_ = false;
    return value.value_or("");
}

size_t CheckedSection::Choice(const std::string& key, std::span<const char* const> choices) {
    const std::string value = Optional(key);
    for (size_t i = 0; i < choices.size(); ++i) {
        if (EqualsNoCase(value, choices[i])) return i;
    }
    valid_ = false;
    return 0;
}

bool CheckedSection::Flag(const std::string& key) {
    static constexpr const char* kTexts[] = {"0", "1", ""};
    return Choice(key, kTexts) == 1;
}

}  // namespace kw
