#include <cstring>

#include "base/file.h"
#include "standins/unzip/archive_reader.h"
#include "standins/unzip/entry_name.h"
#include "standins/zip/archive_writer.h"
#include "zip/archives.h"

namespace kw::test {
namespace {

using zip::DirectoryHeader;

/// An archive in which each name has the same contents.
std::string ArchiveOf(const Strings& names, const std::string& contents) {
    const std::string home = NewFolder();
    const std::string source = PutFile(home + "source", contents);
    {
        const KernelHandle file = OpenForWriting(home + "a.zip");
        zip::ArchiveWriter writer(file.Get());
        for (const std::string& name : names) writer.AddFile(name, {}, source);
        writer.Finish();
    }
    return FileBytes(home + "a.zip");
}

std::string WithLastHeader(std::string archive, void (*change)(DirectoryHeader&)) {
    char* const place = archive.data() + archive.rfind("PK\1\2");
    DirectoryHeader header;
    std::memcpy(&header, place, sizeof header);
    change(header);
    std::memcpy(place, &header, sizeof header);
    return archive;
}

/// Unpacks into "home\in\work" and checks that nothing else appears in `home`, nor the file "bad" in the work folder.
UnzipResult UnpackBadArchive(const std::string& archive) {
    const std::string home = NewFolder();
    const UnzipResult result = Unpack(PutFile(home + "a.zip", archive), home + "in\\work");
    CHECK(RunOnHost(home, "test -z \"$(find . -type f ! -path ./a.zip ! -path ./in/work/good)\"") == 0);
    return result;
}

class MemorySource : public zip::ArchiveSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    uint32_t Size() const override { return static_cast<uint32_t>(bytes_.size()); }
    std::string_view Read(uint32_t offset, size_t size) override {
        if (offset + size > bytes_.size() || size > kLargestRead) FAIL("a read beyond the archive");
        return bytes_.substr(offset, size);
    }

private:
    std::string_view bytes_;
};

/// The contents of all entries in a row; nothing when the archive is refused.
std::optional<std::string> ContentsOf(std::string_view archive) {
    try {
        MemorySource source(archive);
        zip::ArchiveReader reader(source);
        std::string contents;
        for (const zip::ArchiveEntry& entry : reader.ReadDirectory()) {
            reader.ReadContents(entry, [&](std::string_view bytes) { contents += bytes; });
        }
        return contents;
    } catch (const zip::ReadError&) {
        return {};
    }
}

}  // namespace

TEST_CASE("a name that could leave the folder is refused") {
    // clang-format off
    const Strings names = {
        "", "/", "/bad", "\\bad", "\\\\server\\share\\bad", "//?/C:/bad", "C:/bad", "C:bad",
        "..", "../bad", "..\\bad", "a/../../bad", "a\\..\\..\\bad", "a/..", ".. /bad", ".../bad", "a//bad", "bad.", "bad ",
        "表\\..\\..\\bad", "表/../../bad", "\x95/bad", "bad\x95",
        "bad:stream", "bad::$DATA", "NUL", "a/con.txt", "aux .tar.gz", "COM1", "lpt9/bad", "CONIN$",
        "b*d", "b?d", "b|d", "b\nd", std::string("good\0bad", 8), std::string(300, 'x')};
    // clang-format on
    for (const std::string& name : names) {
        CAPTURE(name);
        CHECK(UnpackBadArchive(ArchiveOf({"first", name}, "x")) == UnzipResult::UnsafeName);
    }
}

TEST_CASE("names that only look dangerous are kept") {
    // The second bytes of these characters are a backslash and a bar.
    CHECK(zip::SafeRelativePath("表..txt") == "表..txt");
    CHECK(zip::SafeRelativePath("ソ/ポ/") == "ソ\\ポ\\");
    CHECK(zip::SafeRelativePath("a\\..b/.c") == "a\\..b\\.c");
    CHECK(zip::SafeRelativePath("console/COM10/null.txt") == "console\\COM10\\null.txt");
}

TEST_CASE("a name is as long as its characters, which MAX_PATH limits") {
    std::string half;
    for (int i = 0; i < 100; ++i) half += "表";
    CHECK(zip::SafeRelativePath(half + "/" + half) == half + "\\" + half);
    CHECK(zip::SafeRelativePath(std::string(MAX_PATH - 1, 'a')).has_value());
    CHECK_FALSE(zip::SafeRelativePath(std::string(MAX_PATH, 'a')).has_value());
}

TEST_CASE("a UTF-8 name does not turn into a look-alike") {
    // The yen sign, which the system maps to a backslash, and a Hangul letter, which the code page lacks.
    for (const char* name : {"a\xC2\xA5z", "\xED\x95\x9C"}) {
        const auto markUtf8 = [](DirectoryHeader& header) { header.fields.flags = zip::kFlagUtf8Name; };
        CHECK(UnpackBadArchive(WithLastHeader(ArchiveOf({name}, "x"), markUtf8)) == UnzipResult::UnsafeName);
    }
}

TEST_CASE("an entry that lies about itself fails and leaves no file") {
    using enum UnzipResult;
    const struct {
        const char* what;
        void (*change)(DirectoryHeader&);
        UnzipResult result;
    } cases[] = {
        {"CRC", [](DirectoryHeader& h) { h.fields.crc ^= 1; }, Damaged},
        {"more data than declared", [](DirectoryHeader& h) { h.fields.size = 10; }, Damaged},
        {"less data than declared", [](DirectoryHeader& h) { ++h.fields.size; }, Damaged},
        {"data cut short", [](DirectoryHeader& h) { --h.fields.packedSize; }, Damaged},
        {"data beyond its place", [](DirectoryHeader& h) { h.fields.packedSize = 0xFFFFFFF0; }, Damaged},
        {"shared data", [](DirectoryHeader& h) { h.localOffset = 0; }, Damaged},
        {"offset beyond the end", [](DirectoryHeader& h) { h.localOffset = 0xFFFFFFF0; }, Damaged},
        {"name beyond the directory", [](DirectoryHeader& h) { h.fields.nameLength = 0xFFFF; }, Damaged},
        {"encrypted", [](DirectoryHeader& h) { h.fields.flags = zip::kFlagEncrypted; }, Unsupported},
        {"other method", [](DirectoryHeader& h) { h.fields.method = 12; }, Unsupported},
        {"64-bit size", [](DirectoryHeader& h) { h.fields.size = 0xFFFFFFFF; }, Unsupported},
    };
    for (const std::string& storedOrDeflated : {RandomBytes(500), RandomBytes(500, 3)}) {
        const std::string archive = ArchiveOf({"good", "bad"}, storedOrDeflated);
        for (const auto& [what, change, result] : cases) {
            INFO(std::string(what));
            CHECK(UnpackBadArchive(WithLastHeader(archive, change)) == result);
        }
    }
}

TEST_CASE("no more data is handed on than an entry declares") {
    const std::string archive = WithLastHeader(ArchiveOf({"bomb"}, std::string(5'000'000, '\0')),
                                               [](DirectoryHeader& header) { header.fields.size = 300'000; });
    MemorySource source(archive);
    zip::ArchiveReader reader(source);
    size_t size = 0;
    CHECK_THROWS_AS(reader.ReadContents(reader.ReadDirectory().at(0), [&](auto bytes) { size += bytes.size(); }),
                    zip::ReadError);
    CHECK(size <= 300'000);
}

TEST_CASE("every cut is refused, and no flipped bit gives other contents") {
    const std::string contents = RandomBytes(400, 5);
    const std::string archive = ArchiveOf({"one", "sub/two"}, contents);
    REQUIRE(ContentsOf(archive) == contents + contents);
    for (size_t position = 0; position < archive.size(); ++position) {
        CAPTURE(position);
        CHECK_FALSE(ContentsOf(archive.substr(0, position)).has_value());
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = archive;
            damaged[position] ^= static_cast<char>(1 << bit);
            CHECK((ContentsOf(damaged).value_or(contents + contents) == contents + contents));
        }
    }
}

}  // namespace kw::test
