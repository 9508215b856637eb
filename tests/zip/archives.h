#pragma once

#include <random>
#include <string>

#include "standins/unzip/extract.h"
#include "standins/zip/pack_folder.h"
#include "support/system.h"

namespace kw::test {

inline ZipResult Pack(const std::string& folder, const std::string& archive) {
    return zip::PackFolder(folder, true, archive, [](const std::string&) {});
}

inline UnzipResult Unpack(const std::string& archive, const std::string& folder) {
    return zip::ExtractArchive(archive, folder, [](const std::string&) {});
}

/// Bytes out of the first `kinds` values: the fewer, the better they shrink.
inline std::string RandomBytes(size_t size, unsigned kinds = 256) {
    std::mt19937 random(size);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % kinds);
    return bytes;
}

}  // namespace kw::test
