#include "packbuilder/package_content.h"

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"

namespace kw {
namespace {

constexpr char kWizardFolder[] = "kitwrt";

constexpr size_t kLongestFilePath = MAX_PATH - 1;
/// Windows leaves room in every folder for an 8.3 name.
constexpr size_t kLongestFolderPath = kLongestFilePath - 12;
static_assert(kLongestFolderPath - kLongestPackedFolderPath == kLongestFilePath - kLongestPackedFilePath);

std::vector<ContentItem> ProductContent(const PackInstallEntry& entry) {
    if (!entry.IsPortClient()) return {{entry.imageFolder, entry.FolderInPackage(), true}};

    std::vector<ContentItem> disks;
    const std::string parent = ParentFolder(entry.imageFolder);
    // The scenario starts the setup program of "Disk1", so that must be the image that was checked.
    if (parent.empty() || !EqualsNoCase(WithoutBackslash(entry.imageFolder), parent + "Disk1")) return disks;
    for (const FolderEntry& found : ListFolder(parent).value_or(std::vector<FolderEntry>())) {
        if (found.IsFolder() && StartsWithNoCase(found.name, "disk")) {
            disks.push_back({JoinPath(parent, found.name), JoinPath(entry.FolderInPackage(), found.name), true});
        }
    }
    return disks;
}

struct Unpackable {
    UnpackableEntry entry;
    size_t packedLength = 0;
};

void FindUnpackable(const std::string& source, const std::string& packed, bool isFolder,
                    std::optional<Unpackable>& longest, JobState& job) {
    // The runner runs on the NT family alone, so it is characters that count, whatever this system counts.
    const size_t packedLength = NtPathLength(packed);
    if (!UnpacksOnClients(packedLength, isFolder) && (!longest || packedLength > longest->packedLength)) {
        longest = Unpackable{{source, isFolder}, packedLength};
    }
    if (!isFolder || job.IsCancelled()) return;
    job.SetStatus(source);
    for (const FolderEntry& entry : ListFolder(source).value_or(std::vector<FolderEntry>())) {
        FindUnpackable(JoinPath(source, entry.name), JoinPath(packed, entry.name), entry.IsFolder(), longest, job);
    }
}

BuildResult CopyOneFile(const std::string& source, const std::string& target, JobState& job) {
    if (job.IsCancelled()) return BuildResult::Cancelled;
    if (PathLength(target) > kLongestFilePath) return BuildResult::PathTooLong;
    job.SetStatus(source);
    return CopyFileA(source.c_str(), target.c_str(), FALSE) ? BuildResult::Done : BuildResult::FileError;
}

BuildResult CopyFolderTree(const std::string& source, const std::string& target, JobState& job) {
    if (job.IsCancelled()) return BuildResult::Cancelled;
    if (PathLength(target) > kLongestFolderPath) return BuildResult::PathTooLong;
    const auto entries = ListFolder(source);
    if (!entries || !CreateFolders(target)) return BuildResult::FileError;
    for (const FolderEntry& entry : *entries) {
        const auto copy = entry.IsFolder() ? CopyFolderTree : CopyOneFile;
        const BuildResult result = copy(JoinPath(source, entry.name), JoinPath(target, entry.name), job);
        if (result != BuildResult::Done) return result;
    }
    return BuildResult::Done;
}

}  // namespace

bool UnpacksOnClients(size_t packedLength, bool isFolder) {
    constexpr size_t kWorkFolderLength = kLongestFilePath - kLongestPackedFilePath;
    return kWorkFolderLength + packedLength <= (isFolder ? kLongestFolderPath : kLongestFilePath);
}

std::optional<UnpackableEntry> FindUnpackablePath(std::span<const ContentItem> items, JobState& job) {
    std::optional<Unpackable> longest;
    for (const ContentItem& item : items) FindUnpackable(item.source, item.destination, item.isFolder, longest, job);
    if (!longest || job.IsCancelled()) return {};
    return longest->entry;
}

std::optional<std::vector<ContentItem>> CollectPackageContent(const PackInstallEntry& entry,
                                                              const std::string& builderFolder) {
    const std::vector<ContentItem> product = ProductContent(entry);
    if (product.empty()) return {};
    std::vector<ContentItem> items = {
        {JoinPath(JoinPath(builderFolder, "setupfiles"), kLauncherFile), kLauncherFile, false},
        {JoinPath(builderFolder, kWizardFolder), kWizardFolder, true},
    };
    items.insert(items.end(), product.begin(), product.end());
    return items;
}

BuildResult CopyContent(std::span<const ContentItem> items, const std::string& staging, JobState& job) {
    for (const ContentItem& item : items) {
        const auto copy = item.isFolder ? CopyFolderTree : CopyOneFile;
        const BuildResult result = copy(item.source, JoinPath(staging, item.destination), job);
        if (result != BuildResult::Done) return result;
    }
    return BuildResult::Done;
}

}  // namespace kw
