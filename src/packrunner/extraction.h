#pragma once

#include <string>

namespace kw {

/// Writes out the file that `source` carries at its end, where its length follows it in 4 little-endian bytes.
[[nodiscard]] bool ExtractAppendedFile(const std::string& source, const std::string& target);

/// Unpacks the archive into `folder` under a progress dialog, with the library that this program carries. The library
/// cannot be interrupted: a cancelled extraction runs to its end and then counts as failed.
[[nodiscard]] bool ExtractPackage(const std::string& archive, const std::string& folder, const std::string& caption);

}  // namespace kw
