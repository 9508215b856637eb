// What goes into a package besides its scenario, and the job that copies it into the staging folder.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "package/job.h"
#include "packbuilder/build_result.h"
#include "packbuilder/product.h"

namespace kw {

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

/// Stops at the first failure, and before the next file once the job is cancelled.
[[nodiscard]] BuildResult CopyContent(std::span<const ContentItem> items, const std::string& staging, JobState& job);

}  // namespace kw
