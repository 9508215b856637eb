#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "packbuilder/destination.h"
#include "packbuilder/messages.h"
#include "packbuilder/package_content.h"
#include "support/system.h"

namespace kw::test {
namespace {

/// A path below `folder` of exactly this many characters.
std::string PathOfLength(const std::string& folder, size_t length) {
    return folder + std::string(length - NtPathLength(folder), 'x');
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
        const ContentItem items[] = {{from, std::string(targetLength - NtPathLength(staging), 'x'), isFolder}};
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

TEST_CASE("a path counts its characters, not the bytes of its double-byte ones") {
    // Each of these is one character of two bytes.
    const auto doubleBytes = [](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += "表";
        return text;
    };
    REQUIRE(std::string("表").size() == 2);

    const std::string staging = NewFolder();
    const std::string source = NewFolder();
    PutFile(source + "123456789.12", "");
    const ContentItem copied[] = {{source, doubleBytes(246 - NtPathLength(staging)), true}};
    JobState job;
    CHECK(CopyContent(copied, staging, job) == BuildResult::Done);
    CHECK(CreateFolderPath(staging + doubleBytes(246 - NtPathLength(staging))) == BuildResult::Done);

    // A name of 60 characters, below a folder of the package. The ANSI functions take no name beyond 259 bytes.
    const struct {
        size_t packedLength;
        bool isFolder, refused;
    } cases[] = {
        {183, false, false},
        {184, false, true},
        {171, true, false},
        {172, true, true},
    };
    for (const auto& [packedLength, isFolder, refused] : cases) {
        CAPTURE(packedLength);
        const std::string image = NewFolder() + "image";
        const std::string entry = JoinPath(image, doubleBytes(60));
        REQUIRE((isFolder ? CreateFolders(entry) : !PutFile(entry, "").empty()));
        const ContentItem items[] = {{image, std::string(packedLength - 61, 'p'), true}};
        const auto found = FindUnpackablePath(items, job);
        CHECK(found.has_value() == refused);
        if (found) CHECK((found->source == entry && found->isFolder == isFolder));
    }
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
    const auto sourceOf = [&](std::span<const ContentItem> content) {
        const auto found = FindUnpackablePath(content, job);
        return found ? found->source : "";
    };
    CHECK(sourceOf(items) == folder);
    const std::string file = PutFile(JoinPath(image, std::string(33, 'b')), "");
    CHECK(sourceOf(items) == file);
    const ContentItem single[] = {{file, packed + std::string(34, 'x'), false}};
    CHECK(sourceOf(single) == file);
    job.Cancel();
    CHECK_FALSE(FindUnpackablePath(items, job));
}

TEST_CASE("the refusal names a file or a folder with its own limit") {
    const std::string file = UnpackableMessage({"C:\\image\\setup.exe", false});
    CHECK((Contains(file, "ファイルは") && Contains(file, "183") && !Contains(file, "171")));
    const std::string folder = UnpackableMessage({"C:\\image\\data", true});
    CHECK((Contains(folder, "フォルダは") && Contains(folder, "171") && !Contains(folder, "183")));
    CHECK(EndsWith(folder, "C:\\image\\data"));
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

TEST_CASE("a destination leaves room below its staging folder for the longest file, folder and the scenario") {
    const struct {
        size_t longestFile, longestFolder, longestDestination;
    } cases[] = {
        // "C:\" and 63 letters, "\InstPack\" and 183 characters make 259.
        {183, 0, 66},
        {183, 171, 66},
        {100, 171, 66},
        {100, 172, 65},
        {100, 20, 149},
        // Room for "Scenario.ini" and no more.
        {0, 0, 237},
        {300, 0, 0},
    };
    for (const auto& [longestFile, longestFolder, longestDestination] : cases) {
        CAPTURE(longestFile);
        CAPTURE(longestFolder);
        CHECK(Destination::LongestFolderFor({.longestFile = longestFile, .longestFolder = longestFolder}) ==
              longestDestination);
    }
    CHECK(Destination("C:\\" + std::string(63, 'd')).FolderLength() == 66);
    CHECK(Destination("C:\\" + std::string(63, 'd') + "\\").FolderLength() == 66);
}

TEST_CASE("the survey finds the longest file and folder of the content, by their paths in the package") {
    const std::string image = NewFolder() + "image";
    PutFile(JoinPath(image, std::string(20, 'f') + "\\" + std::string(30, 'a')), "");
    REQUIRE(CreateFolders(JoinPath(image, std::string(40, 'g'))));
    const ContentItem items[] = {{image, "Softwares\\image", true}, {image + "\\..\\x", "QZSetup.exe", false}};
    JobState job;
    const ContentSurvey survey = SurveyContent(items, job);
    CHECK(survey.longestFile == 15 + 1 + 20 + 1 + 30);
    CHECK(survey.longestFolder == 15 + 1 + 40);
    CHECK_FALSE(survey.unpackable);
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
