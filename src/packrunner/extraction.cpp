#include "packrunner/extraction.h"

#include <cstdint>
#include <cstring>

#include "base/file.h"
#include "base/path.h"
#include "base/system.h"
#include "base/text.h"
#include "package/progress_dialog.h"
#include "packrunner/resource.h"
#include "standins/unzip/unzip_api.h"

namespace kw {
namespace {

struct UnzipOutcome {
    bool done = false;
    /// Set when the library could not even be called.
    std::string message;
};

int WINAPI AllowReplacing(const char*) {
    return 1;
}

int WINAPI GiveNoPassword(char*, int) {
    return 1;
}

UnzipOutcome UnzipArchive(const std::string& libraryPath, const std::string& archive, const std::string& folder,
                          JobState& job) {
    if (!IsFile(archive)) return {false, LoadOwnString(IDS_NO_ARCHIVE)};
    const Library library(libraryPath);
    if (!library) return {false, LoadOwnString(IDS_UNZIP_ERROR)};
    const auto unzip = library.Find<SingleEntryUnzipFunction>("Wiz_SingleEntryUnzip");
    if (!unzip) return {false, Substitute(LoadOwnString(IDS_LOAD_FAILED), "UNZIP32.DLL")};

    const LibraryOutput output(job);
    const UnzipUserFunctions functions{
        .print = LibraryOutput::Print, .replace = AllowReplacing, .password = GiveNoPassword};
    const UnzipOptions options{
        .restoreFolders = 1, .overwrite = 1, .archive = archive.c_str(), .folder = folder.c_str()};
    return {unzip(0, nullptr, 0, nullptr, &options, &functions) == UnzipResult::Done};
}

}  // namespace

bool ExtractAppendedFile(const std::string& source, const std::string& target) {
    const std::string bytes = ReadFileBytes(source).value_or("");
    uint32_t length = 0;
    if (bytes.size() < sizeof length) return false;
    const size_t end = bytes.size() - sizeof length;
    std::memcpy(&length, bytes.data() + end, sizeof length);
    return length <= end && WriteFileBytes(target, std::string_view(bytes).substr(end - length, length));
}

bool ExtractPackage(const std::string& archive, const std::string& folder, const std::string& caption) {
    const std::string library = JoinPath(folder, "unzip32.dll");
    if (!ExtractAppendedFile(ProgramPath(), library)) return false;

    UnzipOutcome outcome;
    ProgressDialog progress(IDD_EXTRACT, IDC_EXTRACT_STATUS, nullptr, caption);
    progress.Run([&](JobState& job) { outcome = UnzipArchive(library, archive, folder, job); });
    if (!outcome.message.empty()) MessageBoxA(nullptr, outcome.message.c_str(), "QZInst", MB_ICONEXCLAMATION);
    return outcome.done && !progress.WasCancelled();
}

}  // namespace kw
