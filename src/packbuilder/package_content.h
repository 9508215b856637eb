// What goes into a package besides its scenario, and the job that copies it into the staging folder.
#pragma once

#include <windows.h>

#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "package/job.h"
#include "packbuilder/build_result.h"
#include "packbuilder/product.h"

namespace kw {

/// The longest paths of a file and of a folder that the copy makes. Windows leaves room in every folder for an 8.3
/// name.
inline constexpr size_t kLongestFilePath = MAX_PATH - 1;
inline constexpr size_t kLongestFolderPath = kLongestFilePath - 12;

/// The temporary folder that every PC is taken to have: that of Windows XP, "C:\Documents and Settings\", a user name
/// of 20 characters, the longest that Windows allows, and "\Local Settings\Temp\".
inline constexpr size_t kClientTempFolderLength = 67;
/// The longest paths of a file and of a folder in the package, in characters, that the runner can unpack into its
/// work folder, up to "QZInst98\", below such a temporary folder. Windows leaves room in every folder for an 8.3 name.
inline constexpr size_t kLongestPackedFilePath = MAX_PATH - 1 - kClientTempFolderLength - (std::size("QZInst98\\") - 1);
inline constexpr size_t kLongestPackedFolderPath = kLongestPackedFilePath - 12;

/// Whether an entry whose path in the package has this many characters can be unpacked on every PC.
bool UnpacksOnClients(size_t packedLength, bool isFolder);

struct ContentItem {
    std::string source;
    /// Relative to the staging folder.
    std::string destination;
    /// A folder is copied with its whole tree.
    bool isFolder = false;
};

/// The launcher and the wizard, which lie in the builder's folder, and the product. Nothing for a port client
/// whose setup program does not lie in a folder "Disk1".
std::optional<std::vector<ContentItem>> CollectPackageContent(const PackInstallEntry& entry,
                                                              const std::string& builderFolder);

struct UnpackableEntry {
    std::string source;
    bool isFolder = false;
};

/// What the whole content holds, as the copy and the runner will meet it.
struct ContentSurvey {
    /// The entry that `UnpacksOnClients` refuses, the longest of them if there are several.
    std::optional<UnpackableEntry> unpackable;
    /// The longest paths in the package of a file and of a folder, as this system counts them, for the copy.
    size_t longestFile = 0;
    size_t longestFolder = 0;
};

/// Says where it looks. Finds nothing unpackable once the job is cancelled.
ContentSurvey SurveyContent(std::span<const ContentItem> items, JobState& job);
std::optional<UnpackableEntry> FindUnpackablePath(std::span<const ContentItem> items, JobState& job);

/// Stops at the first failure, and before the next file once the job is cancelled.
[[nodiscard]] BuildResult CopyContent(std::span<const ContentItem> items, const std::string& staging, JobState& job);

}  // namespace kw
