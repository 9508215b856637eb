#include "packbuilder/package_content.h"

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"

namespace kw {
namespace {

constexpr char kWizardFolder[] = "kitwrt";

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

struct Survey {
    ContentSurvey found;
    size_t longestUnpackable = 0;
};

void SurveyEntry(const std::string& source, const std::string& packed, bool isFolder, Survey& survey, JobState& job) {
    // The runner runs on the NT family alone, so it is characters that count, whatever this system counts.
    const size_t packedLength = NtPathLength(packed);
    if (!UnpacksOnClients(packedLength, isFolder) &&
        (!survey.found.unpackable || packedLength > survey.longestUnpackable)) {
        survey.found.unpackable = UnpackableEntry{source, isFolder};
        survey.longestUnpackable = packedLength;
    }
    size_t& longest = isFolder ? survey.found.longestFolder : survey.found.longestFile;
    longest = std::max(longest, PathLength(packed));
    if (!isFolder || job.IsCancelled()) return;
    job.SetStatus(source);
    for (const FolderEntry& entry : ListFolder(source).value_or(std::vector<FolderEntry>())) {
        SurveyEntry(JoinPath(source, entry.name), JoinPath(packed, entry.name), entry.IsFolder(), survey, job);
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

ContentSurvey SurveyContent(std::span<const ContentItem> items, JobState& job) {
    Survey survey;
    for (const ContentItem& item : items) SurveyEntry(item.source, item.destination, item.isFolder, survey, job);
    if (job.IsCancelled()) survey.found.unpackable.reset();
    return survey.found;
}

std::optional<UnpackableEntry> FindUnpackablePath(std::span<const ContentItem> items, JobState& job) {
    return SurveyContent(items, job).unpackable;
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
