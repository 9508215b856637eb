#pragma once

#include <string>

#include "packbuilder/build_result.h"
#include "packbuilder/package_content.h"

namespace kw {

/// Creates every missing folder of an absolute path on a share, or on a drive that is neither a CD nor a RAM disk.
/// The path must leave room for the scenario's file name.
[[nodiscard]] BuildResult CreateFolderPath(const std::string& folder);

/// The folder that a package is built in, and the three things that a build puts there.
struct Destination {
    explicit Destination(const std::string& path);

    /// The most characters that the folder's path, without its trailing backslash, may have for this content to be
    /// copied into the staging folder, beside the scenario.
    static size_t LongestFolderFor(const ContentSurvey& content);
    /// The folder's path, without its trailing backslash, as `LongestFolderFor` counts it.
    size_t FolderLength() const;

    /// Removes all three. Whatever somebody else has put there meanwhile stays.
    void RemovePackage() const;
    /// Removes the folder itself, if it is empty and not a link.
    void RemoveFolder() const;

    std::string folder;
    std::string staging;
    std::string infoFile;
    std::string archive;
};

}  // namespace kw
