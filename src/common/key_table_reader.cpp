#include "common/key_table_reader.h"

#include <algorithm>
#include <set>

#include "base/profile.h"
#include "base/text.h"

namespace kw {

std::optional<std::string> CIniKeyTableReader::ReadProfileValue(const std::string& section,
                                                                const std::string& key) const {
    return kw::ReadProfileValue(path_, section, key);
}

std::vector<std::string> CIniKeyTableReader::ReadSectionNames() const {
    return ReadIniSectionNames(path_);
}

std::vector<std::string> CIniKeyTableReader::ReadKeyNames(const std::string& section) const {
    return ReadIniKeyNames(path_, section);
}

bool CIniKeyTableReader::ReadAllSections(std::span<const char* const> kinds) {
    const std::vector<std::string> sections = ReadSectionNames();
    std::set<std::string> seen;
    for (const std::string& section : sections) {
        // A repeated name reads as the first section again, whose program would then run twice.
        if (!seen.insert(ToUpper(section)).second) continue;
        const auto kind =
            std::ranges::find_if(kinds, [&](const char* name) { return StartsWithNoCase(section, name); });
        if (kind != kinds.end() && !ParseSection(section, kind - kinds.begin())) return false;
    }
    return !sections.empty();
}

}  // namespace kw
