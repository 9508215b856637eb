#include "common/key_file.h"

#include <optional>

#include "base/file.h"
#include "base/singleton.h"
#include "base/text.h"

namespace kw {
namespace {

std::string ComposeName(std::string_view section, std::string_view key) {
    return std::string(section).append("____").append(key);
}

struct IrcFileCache {
    std::string path;
    std::optional<CIrcFile> file;
};

}  // namespace

void CKeyFile::LoadKeyFile(const std::string& path) {
    std::string section;
    for (const std::string& line : SplitLines(ReadFileBytes(path).value_or(""))) {
        if (line.starts_with('[')) {
            section = TrimRight(line.substr(1));
            if (EndsWith(section, "]")) section.pop_back();
        } else if (const size_t equals = Find(line, "="); equals != kNotFound) {
            entries_[ComposeName(section, TrimRight(line.substr(0, equals)))] = TrimLeft(line.substr(equals + 1));
        }
    }
}

std::string CKeyFile::LookupKeyValue(std::string_view section, std::string_view key, std::string_view defaultValue,
                                     const Qualifiers& qualifiers) const {
    const std::string name = ComposeName(section, key);
    const std::string first = qualifiers.first.empty() ? "" : "." + qualifiers.first;
    const std::string second = qualifiers.second.empty() ? "" : "." + qualifiers.second;
    for (const std::string& suffix : {first + second, second.empty() ? first : second, first, std::string()}) {
        const auto entry = entries_.find(name + suffix);
        if (entry != entries_.end()) return entry->second.empty() ? std::string(defaultValue) : entry->second;
    }
    return std::string(defaultValue);
}

const CIrcFile& GetIrcFile(const std::string& path) {
    IrcFileCache& cache = Singleton<IrcFileCache>::Get();
    if (!cache.file || !EqualsNoCase(cache.path, path)) {
        cache.path = path;
        cache.file.emplace(path);
    }
    return *cache.file;
}

void ReleaseIrcFile() {
    Singleton<IrcFileCache>::Release();
}

}  // namespace kw
