#include <string>
#include <type_traits>

#include "standins/unzip/extract.h"
#include "standins/unzip/unzip_api.h"

namespace kw {
namespace {

bool IsSupported(const UnzipOptions& options) {
    return options.archive && options.folder && *options.folder && options.restoreFolders && options.overwrite &&
           !options.extractOnlyNewer && !options.promptToOverwrite && !options.quiet && !options.listOnly;
}

}  // namespace

extern "C" __declspec(dllexport) UnzipResult WINAPI
    Wiz_SingleEntryUnzip(int includeCount, const char* const* /*includes*/, int excludeCount,
                         const char* const* /*excludes*/, const UnzipOptions* options,
                         const UnzipUserFunctions* functions) {
    if (includeCount != 0 || excludeCount != 0 || !options || !functions || !IsSupported(*options)) {
        return UnzipResult::BadRequest;
    }
    return zip::ExtractArchive(options->archive, options->folder, [&](const std::string& path) {
        if (functions->print) functions->print(path.c_str(), static_cast<unsigned long>(path.size()));
    });
}

// Callers find it by name and call it through the header's type, which nothing else ties to the definition.
static_assert(std::is_same_v<decltype(&Wiz_SingleEntryUnzip), SingleEntryUnzipFunction>);

}  // namespace kw
