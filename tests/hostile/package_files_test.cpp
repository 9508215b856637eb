// The files that the package builder and the runner read.
#include "base/file.h"
#include "base/path.h"
#include "hostile/trial.h"
#include "package/version.h"
#include "packbuilder/install_image.h"
#include "zip/archives.h"

namespace kw::test {
namespace {

bool ReadInfoFile(const std::string& input, const std::string& folder) {
    const auto info = ReadPackageInfo(PutFile(folder + kPackageInfoFile, input));
    if (!info) return false;
    const std::string& version = info->release.productVersion;
    CHECK(CompareVersions(version, "5.1") == -CompareVersions("5.1", version));
    return true;
}

/// Damages one file of a product image that also serves as the builder's folder.
void CheckImageFile(const std::string& name) {
    const std::string valid = NewFolder();
    for (const char* path :
         {"samples\\Lumenfold\\SETUP.INI", "samples\\Lumenfold\\SETUPCTL.DSC", "stage\\builder\\QZPack.dat"}) {
        PutFile(valid + FileNameOf(path), FileBytes(BuildPath(path)));
    }
    PutFile(valid + "setup.exe", "");
    PutFile(valid + "CUSTOM\\SETTING.INI", "");
    CheckSurvives({FileBytes(valid + name)}, [&](const std::string& input, const std::string& folder) {
        CopyTree(valid, folder);
        PutFile(folder + name, input);
        const ImageCheck check = ValidateInstallImage(folder + "setup.exe", folder);
        if (check.result != ImageCheckResult::Valid || !SavePackageInfo(check.info, folder + "saved.ini")) return false;
        // What the builder makes, the runner must take.
        CHECK(ReadPackageInfo(PutFile(folder + kPackageInfoFile, FileBytes(folder + "saved.ini"))).has_value());
        return true;
    });
}

std::string PackedBytes(const std::string& folder) {
    const std::string archive = NewFolder() + kPackageArchiveFile;
    REQUIRE(Pack(folder, archive) == ZipResult::Done);
    return FileBytes(archive);
}

bool ReadArchive(const std::string& input, const std::string& folder) {
    return Unpack(PutFile(folder + kPackageArchiveFile, input), folder) == UnzipResult::Done;
}

}  // namespace

TEST_CASE("package info file") {
    const std::string path = NewFolder() + kPackageInfoFile;
    REQUIRE(SavePackageInfo({.release = {"5.2.0.0", "7.5", "Veltis 機能", "Client", "Veltis", "5.0", true}}, path));
    CheckSurvives({FileBytes(path)}, ReadInfoFile);
}

TEST_CASE("files of a product image") {
    for (const std::string name : {"SETUP.INI", "SETUPCTL.DSC", "QZPack.dat"}) {
        CAPTURE(name);
        CheckImageFile(name);
    }
}

TEST_CASE("archive") {
    const std::string folder = NewFolder();
    PutFile(folder + "text", RandomBytes(300, 4));
    PutFile(folder + "表\\noise", RandomBytes(40));
    PutFile(folder + "表\\empty", "");
    CheckSurvives({PackedBytes(folder)}, ReadArchive);
}

// Damage to the bytes seldom leaves an archive whole enough for a name to be used.
TEST_CASE("names in a sound archive") {
    const std::string folder = NewFolder();
    const std::string blank(24, 'n');
    PutFile(folder + blank, "contents");
    const std::string archive = PackedBytes(folder);
    CheckSurvives({"a", "a/表/b.txt", "a/..b/c.d"}, [&](std::string name, const std::string& target) {
        name.resize(blank.size(), 'n');
        std::string renamed = archive;
        for (const size_t place : {archive.find(blank), archive.rfind(blank)})
            renamed.replace(place, name.size(), name);
        return ReadArchive(renamed, target);
    });
}

}  // namespace kw::test
