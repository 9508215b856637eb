#include "packbuilder/ini_file.h"

#include <windows.h>

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"

namespace kw {
namespace {

std::vector<std::string> ReadSectionLines(const std::string& path, const std::string& section) {
    // The system fills all but two bytes of a buffer that is too small.
    for (DWORD size = 256;; size *= 2) {
        std::string block(size, '\0');
        if (GetPrivateProfileSectionA(section.c_str(), block.data(), size, path.c_str()) < size - 2) {
            return SplitMultiString(block);
        }
    }
}

IniKey KeyOf(const std::string& line) {
    const size_t equals = Find(line, "=");
    if (equals == kNotFound) return {line};
    return {line.substr(0, equals), line.substr(equals + 1)};
}

bool WriteSection(const std::string& path, const IniSection& section) {
    if (section.keys.empty()) return true;
    std::string block;
    for (const IniKey& key : section.keys) block += (key.value ? key.name + "=" + *key.value : key.name) + '\0';
    const bool written = WritePrivateProfileSectionA(section.name.c_str(), block.c_str(), path.c_str());
    FlushProfile(path);
    return written;
}

}  // namespace

void IniSection::Set(const std::string& key, const std::string& value) {
    const auto found = std::ranges::find(keys, key, &IniKey::name);
    if (found == keys.end()) {
        keys.push_back({key, value});
    } else {
        found->value = value;
    }
}

IniFile::IniFile(const std::string& path) : path_(AbsolutePath(path)) {}

IniSection& IniFile::Section(const std::string& name) {
    const auto found = std::ranges::find(sections_, name, &IniSection::name);
    if (found != sections_.end()) return *found;

    // To the profile functions an unreadable file is an empty one, and saving would then drop the section's keys.
    if (PathExists(path_) && !OpenForReading(path_)) throw CIniFileException();
    IniSection& section = sections_.emplace_back(IniSection{name});
    for (const std::string& line : ReadSectionLines(path_, name)) section.keys.push_back(KeyOf(line));
    return section;
}

bool IniFile::Save() {
    for (const IniSection& section : sections_) {
        if (!WriteSection(path_, section)) return false;
    }
    sections_.clear();
    return true;
}

}  // namespace kw
