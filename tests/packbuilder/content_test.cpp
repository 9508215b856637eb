#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "packbuilder/destination.h"
#include "packbuilder/package_content.h"
#include "support/system.h"

namespace kw::test {
namespace {

/// A path below `folder` of exactly this length.
std::string PathOfLength(const std::string& folder, size_t length) {
    return folder + std::string(length - folder.size(), 'x');
}

}  // namespace

TEST_CASE("the port client takes every disk folder beside its own, which must be the first") {
    const std::string image = NewFolder();
    const auto collectFrom = [&](const std::string& folder) {
        const std::string setup = PutFile(image + folder + "\\setup.exe", "");
        return CollectPackageContent(DetectPackageProduct(PackageType::Z, setup), "C:\\builder");
    };
    PutFile(image + "disk.txt", "");
    for (const char* disk : {"Disk1", "DISK2", "diskette"}) REQUIRE(CreateFolders(image + disk));
    CHECK_FALSE(collectFrom("data").has_value());
    CHECK_FALSE(collectFrom("DISK2").has_value());

    const auto content = collectFrom("disk1");
    Strings destinations;
    for (const ContentItem& item : content.value()) destinations.push_back(item.destination);
    std::ranges::sort(destinations);
    CHECK(destinations == Strings{"QZSetup.exe", "Softwares\\VANE\\DISK2", "Softwares\\VANE\\Disk1",
                                  "Softwares\\VANE\\diskette", "kitwrt"});
}

TEST_CASE("the copy stops at what is missing or would get too long a path") {
    const std::string source = NewFolder();
    PutFile(source + "123456789.12", "");
    const auto copy = [](const std::string& from, bool isFolder, size_t targetLength) {
        const std::string staging = NewFolder();
        const ContentItem items[] = {{from, std::string(targetLength - staging.size(), 'x'), isFolder}};
        JobState job;
        return CopyContent(items, staging, job);
    };
    CHECK(copy(source, true, 246) == BuildResult::Done);
    CHECK(copy(source, true, 247) == BuildResult::PathTooLong);
    CHECK(copy(NewFolder(), true, 247) == BuildResult::Done);
    CHECK(copy(NewFolder(), true, 248) == BuildResult::PathTooLong);
    CHECK(copy(source + "missing", true, 50) == BuildResult::FileError);
    CHECK(copy(source + "missing", false, 50) == BuildResult::FileError);
}

TEST_CASE("content must fit below the runner's work folder in the temporary folder of Windows XP") {
    const struct {
        size_t length;
        bool isFolder, fits;
    } cases[] = {
        {183, false, true},
        {184, false, false},
        {171, true, true},
        {172, true, false},
    };
    for (const auto& [length, isFolder, fits] : cases) {
        CAPTURE(length);
        CHECK(UnpacksOnClients(length, isFolder) == fits);
    }
    // "C:\Documents and Settings\" + 20 characters + "\Local Settings\Temp\QZInst98\" + 183 = MAX_PATH - 1
    CHECK(26 + 20 + 30 + kLongestPackedFilePath == MAX_PATH - 1);
}

TEST_CASE("of the content that a PC cannot unpack, the longest path is named") {
    const std::string image = NewFolder() + "image";
    const std::string packed = std::string(150, 'p');
    const ContentItem items[] = {{image, packed, true}};
    JobState job;
    PutFile(JoinPath(image, std::string(32, 'a')), "");
    CHECK_FALSE(FindUnpackablePath(items, job));

    const std::string folder = JoinPath(image, std::string(25, 'f'));
    PutFile(JoinPath(folder, "x"), "");
    CHECK(FindUnpackablePath(items, job) == folder);
    const std::string file = PutFile(JoinPath(image, std::string(33, 'b')), "");
    CHECK(FindUnpackablePath(items, job) == file);
    const ContentItem single[] = {{file, packed + std::string(34, 'x'), false}};
    CHECK(FindUnpackablePath(single, job) == file);
    job.Cancel();
    CHECK_FALSE(FindUnpackablePath(items, job));
}

TEST_CASE("a destination must be absolute, on a drive that exists, and short enough") {
    const std::string home = NewFolder();
    for (const char* path : {"relative", ".\\here", "\\rooted", "C:relative", "Q:\\no drive"}) {
        CHECK(CreateFolderPath(path) == BuildResult::FileError);
    }
    CHECK(CreateFolderPath(PutFile(home + "file", "") + "\\below") == BuildResult::FileError);
    CHECK(CreateFolderPath(PathOfLength(home + "a\\b\\", 247)) == BuildResult::PathTooLong);
    CHECK_FALSE(PathExists(home + "a"));
    CHECK(CreateFolderPath(PathOfLength(home + "a\\b\\", 246)) == BuildResult::Done);
}

TEST_CASE("cleaning a destination enters no link and spares the files of others") {
    const std::string outside = PutFile(NewFolder() + "keep\\file", "");
    const Destination destination(NewFolder());
    PutFile(destination.infoFile, "");
    PutFile(destination.archive, "");
    PutFile(destination.folder + "foreign.txt", "");
    REQUIRE(CreateFolders(destination.staging));
    MakeFolderLink(destination.staging + "\\link", outside + "\\..");
    destination.RemovePackage();
    destination.RemoveFolder();
    CHECK(IsFile(outside));
    CHECK(IsFile(destination.folder + "foreign.txt"));
    CHECK_FALSE((PathExists(destination.infoFile) || PathExists(destination.archive)));
}

}  // namespace kw::test
