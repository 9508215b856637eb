#include "packbuilder/zip_binding.h"

#include "base/file.h"
#include "base/path.h"
#include "package/locations.h"
#include "packbuilder/resource.h"
#include "standins/zip/zip_api.h"

namespace kw {
namespace {

int WINAPI GiveNoComment(char* text) {
    *text = '\0';
    return 1;
}

int WINAPI GiveNoPassword(char*, int) {
    return 1;
}

}  // namespace

std::optional<UINT> ZipDllArchive(const std::string& archive, const std::string& folder, JobState& job) {
    const std::string root = WithoutBackslash(folder);
    if (!IsFolder(root)) return IDS_ZIP_NO_SOURCE;
    RemoveEntry(archive);

    const std::string libraryPath = FindOnSearchPath("ZIP32.DLL");
    if (libraryPath.empty()) return IDS_ZIP_NO_LIBRARY;
    const Library library(libraryPath);
    const auto init = library.Find<ZpInitFunction>("ZpInit");
    const auto setOptions = library.Find<ZpSetOptionsFunction>("ZpSetOptions");
    const auto makeArchive = library.Find<ZpArchiveFunction>("ZpArchive");
    if (!init || !setOptions || !makeArchive) return IDS_ZIP_BAD_LIBRARY;

    const LibraryOutput output(job);
    const ZipUserFunctions functions{
        .print = LibraryOutput::Print, .comment = GiveNoComment, .password = GiveNoPassword};
    if (!init(&functions)) return IDS_ZIP_FAILED;
    const ZipOptions options{.rootFolder = root.c_str(), .recurse = 1};
    setOptions(&options);

    const std::string everything = JoinPath(root, "*.*");
    const char* const patterns[] = {everything.c_str()};
    const ZipCommand command{.patternCount = 1, .archive = archive.c_str(), .patterns = patterns};
    if (makeArchive(&command) != ZipResult::Done) return IDS_ZIP_FAILED;
    return {};
}

}  // namespace kw
