#include "packbuilder/destination.h"

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "package/package_info.h"
#include "packbuilder/package_scenario.h"

namespace kw {
namespace {

constexpr char kStagingFolder[] = "InstPack";

size_t RoomLeft(size_t limit, size_t taken) {
    return taken < limit ? limit - taken : 0;
}

bool IsUsableLocation(const std::string& path) {
    if (!IsAbsolutePath(path)) return false;
    if (path.starts_with("\\\\")) return true;
    const UINT type = GetDriveTypeA((path.substr(0, 2) + "\\").c_str());
    return type != DRIVE_NO_ROOT_DIR && type != DRIVE_CDROM && type != DRIVE_RAMDISK;
}

}  // namespace

BuildResult CreateFolderPath(const std::string& folder) {
    if (!IsUsableLocation(folder)) return BuildResult::FileError;
    if (PathLength(JoinPath(folder, kPackageScenarioFile)) >= MAX_PATH) return BuildResult::PathTooLong;
    return CreateFolders(folder) ? BuildResult::Done : BuildResult::FileError;
}

Destination::Destination(const std::string& path)
    : folder(WithBackslash(path)),
      staging(folder + kStagingFolder),
      infoFile(folder + kPackageInfoFile),
      archive(folder + kPackageArchiveFile) {}

size_t Destination::LongestFolderFor(const ContentSurvey& content) {
    // Each path of the package comes below "FOLDER\InstPack\".
    const size_t staging = PathLength("\\" + std::string(kStagingFolder) + "\\");
    const size_t file = std::max(content.longestFile, PathLength(kPackageScenarioFile));
    return std::min(RoomLeft(kLongestFilePath, staging + file),
                    RoomLeft(kLongestFolderPath, staging + content.longestFolder));
}

size_t Destination::FolderLength() const {
    return PathLength(WithoutBackslash(folder));
}

void Destination::RemovePackage() const {
    RemoveTree(staging);
    RemoveEntry(infoFile);
    RemoveEntry(archive);
}

void Destination::RemoveFolder() const {
    const std::string path = WithoutBackslash(folder);
    if (!(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)) RemoveEntry(path);
}

}  // namespace kw
