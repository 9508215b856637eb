#pragma once

#include <string>

namespace kw {

/// The version resource of a file. What the file lacks is empty.
struct CFileVersionInfo {
    /// "1, 2, 3, 4"
    std::string fixedVersion;
    std::string fileVersion;
    std::string copyright;
    std::string productName;
};

/// An empty path means the running program.
CFileVersionInfo GetFileVersionRecord(const std::string& path = "");

}  // namespace kw
