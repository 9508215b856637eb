#include "base/file.h"
#include "base/path.h"
#include "standins/zip/archive_writer.h"
#include "zip/archives.h"

namespace kw::test {
namespace {

constexpr size_t kBufferSize = 256 * 1024;

/// Buffers that deflate can and cannot shrink, by turns.
std::string MixedBytes() {
    return RandomBytes(kBufferSize) + RandomBytes(kBufferSize, 16) + RandomBytes(2 * kBufferSize).substr(kBufferSize) +
           std::string(100, 'z');
}

/// Makes the folder "tree" in a new folder, and returns the latter.
std::string MakeTree() {
    const std::string home = NewFolder();
    const std::string tree = home + "tree\\";
    PutFile(tree + "empty.txt", "");
    PutFile(tree + "tiny", "x");
    PutFile(tree + "一覧表\\ソフト ポート表", RandomBytes(5000, 4));
    PutFile(tree + "a\\b\\noise.bin", RandomBytes(3 * kBufferSize + 17));
    PutFile(tree + "a\\zeros.bin", std::string(20 * kBufferSize, '\0'));
    PutFile(tree + "a\\mixed.bin", MixedBytes());
    for (const size_t size : {kBufferSize - 1, kBufferSize, kBufferSize + 1}) {
        PutFile(tree + "edge" + std::to_string(size), RandomBytes(size, 16));
    }
    REQUIRE(CreateFolders(tree + "a\\nothing here"));
    REQUIRE(RunOnHost(home, "touch -d '2007-03-04 05:06:08' tree/tiny") == 0);
    return home;
}

template <typename Write>
ZipResult ResultOf(uint32_t largestArchive, Write write) {
    const KernelHandle file = OpenForWriting(NewFolder() + "a.zip");
    try {
        zip::ArchiveWriter writer(file.Get(), largestArchive);
        write(writer);
        writer.Finish();
        return ZipResult::Done;
    } catch (const zip::WriteError& error) {
        return error.result;
    }
}

}  // namespace

TEST_CASE("other tools accept our archive and find the same contents") {
    const std::string home = MakeTree();
    REQUIRE(Pack(home + "tree", home + "a.zip") == ZipResult::Done);
    CHECK(RunOnHost(home, "unzip -tqq a.zip") == 0);
    CHECK(RunOnHost(home, "python3 '" + HostPath(SourcePath("tests\\zip\\check_archive.py")) + "' a.zip tree") == 0);
}

TEST_CASE("a tree comes back with its empty folders, times and attributes, also over an earlier copy") {
    const std::string home = MakeTree();
    REQUIRE(SetFileAttributesA((home + "tree\\tiny").c_str(), FILE_ATTRIBUTE_READONLY));
    REQUIRE(Pack(home + "tree", home + "a.zip") == ZipResult::Done);
    REQUIRE(Unpack(home + "a.zip", home + "out") == UnzipResult::Done);
    PutFile(home + "out\\empty.txt", "changed");
    REQUIRE(Unpack(home + "a.zip", home + "out") == UnzipResult::Done);
    CHECK(RunOnHost(home, "diff -r tree out") == 0);
    CHECK(RunOnHost(home, "test $(stat -c %Y tree/tiny) = $(stat -c %Y out/tiny)") == 0);
    CHECK((GetFileAttributesA((home + "out\\tiny").c_str()) & FILE_ATTRIBUTE_READONLY) != 0);

    REQUIRE(Pack(home + "tree\\a\\nothing here", home + "empty.zip") == ZipResult::Done);
    CHECK(Unpack(home + "empty.zip", home + "out") == UnzipResult::Done);
}

TEST_CASE("archives of other tools unpack") {
    const std::string home = MakeTree();
    const char* const commands[] = {
        "zip -qr9 ../a.zip .",
        "zip -qr0 ../a.zip .",
        // Into a pipe, so that the sizes follow the data.
        "zip -qr - . | cat >../a.zip",
        "echo 'a comment' | zip -qrz ../a.zip .",
        "python3 -m zipfile -c ../a.zip *",
    };
    for (const std::string command : commands) {
        CAPTURE(command);
        REQUIRE(RunOnHost(home, "rm -rf a.zip out && cd tree && export LC_ALL=C.UTF-8 && " + command) == 0);
        CHECK(Unpack(home + "a.zip", home + "out") == UnzipResult::Done);
        CHECK(RunOnHost(home, "diff -r tree out") == 0);
    }
}

TEST_CASE("deflate is spared only what it could not shrink") {
    const std::string repeated = RandomBytes(20'000);
    std::string words;
    while (words.size() < kBufferSize) words += "Setup " + std::to_string(words.size() % 997) + " = ON\r\n";
    const struct {
        const char* what;
        std::string bytes;
        bool spared;
    } cases[] = {
        {"noise", RandomBytes(kBufferSize), true},
        {"a little noise", RandomBytes(4096), true},
        {"too little to judge", RandomBytes(4095), false},
        {"noise that comes back", repeated + repeated, false},
        {"bytes of a few values", RandomBytes(kBufferSize, 128), false},
        {"zeros", std::string(kBufferSize, '\0'), false},
        {"text", words, false},
    };
    for (const auto& [what, bytes, spared] : cases) {
        CAPTURE(what);
        CHECK(zip::LooksIncompressible(bytes) == spared);
    }

    // What was stored in between is still followed by deflated data.
    const std::string home = NewFolder();
    PutFile(home + "tree\\mixed.bin", MixedBytes());
    REQUIRE(Pack(home + "tree", home + "a.zip") == ZipResult::Done);
    const uint64_t size = FileSize(home + "a.zip").value_or(0);
    CHECK(size > 2 * kBufferSize);
    CHECK(size < 2 * kBufferSize + kBufferSize * 6 / 10);
}

TEST_CASE("packing that fails leaves no archive") {
    const std::string home = NewFolder();
    const std::string file = PutFile(home + "tree\\file", "x");
    CHECK(Pack(home + "tree", home + "tree\\a.zip") == ZipResult::BadRequest);
    CHECK(Pack(home + "tree", home + "missing\\a.zip") == ZipResult::CannotWrite);
    CHECK(Pack(home + "missing", home + "a.zip") == ZipResult::CannotRead);
    {
        const KernelHandle lock(CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        CHECK(Pack(home + "tree", home + "a.zip") == ZipResult::CannotRead);
    }
    REQUIRE(RunOnHost(home, "truncate -s 4G tree/huge") == 0);
    CHECK(Pack(home + "tree", home + "a.zip") == ZipResult::TooLarge);
    CHECK_FALSE(PathExists(home + "a.zip"));
}

TEST_CASE("too many entries and too large an archive are errors") {
    const auto folders = [](int count) {
        return [count](zip::ArchiveWriter& writer) {
            for (int i = 0; i < count; ++i) writer.AddFolder("f/", {});
        };
    };
    CHECK(ResultOf(zip::kLargestSize, folders(65'534)) == ZipResult::Done);
    CHECK(ResultOf(zip::kLargestSize, folders(65'535)) == ZipResult::TooLarge);

    constexpr uint32_t kOneFolderArchive = 30 + 2 + 46 + 2 + 22;
    CHECK(ResultOf(kOneFolderArchive, folders(1)) == ZipResult::Done);
    CHECK(ResultOf(kOneFolderArchive - 1, folders(1)) == ZipResult::TooLarge);
}

}  // namespace kw::test
