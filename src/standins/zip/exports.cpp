#include <string>
#include <type_traits>

#include "base/path.h"
#include "base/text.h"
#include "standins/zip/pack_folder.h"
#include "standins/zip/zip_api.h"

namespace kw {
namespace {

ZipUserFunctions userFunctions;
std::string rootFolder;
bool recurse;

bool AsksForRootFolder(const ZipCommand& command) {
    return !rootFolder.empty() && command.patternCount == 1 && command.patterns && command.patterns[0] &&
           EqualsNoCase(command.patterns[0], JoinPath(rootFolder, "*.*"));
}

}  // namespace

extern "C" __declspec(dllexport) int WINAPI ZpInit(const ZipUserFunctions* functions) {
    if (!functions) return FALSE;
    userFunctions = *functions;
    return TRUE;
}

extern "C" __declspec(dllexport) int WINAPI ZpSetOptions(const ZipOptions* options) {
    if (!options) return FALSE;
    rootFolder = options->rootFolder ? options->rootFolder : "";
    recurse = options->recurse != 0;
    return TRUE;
}

extern "C" __declspec(dllexport) ZipResult WINAPI ZpArchive(const ZipCommand* command) {
    if (!command || !command->archive || !AsksForRootFolder(*command)) return ZipResult::BadRequest;
    return zip::PackFolder(rootFolder, recurse, command->archive, [](const std::string& name) {
        if (userFunctions.print) userFunctions.print(name.c_str(), static_cast<unsigned long>(name.size()));
    });
}

// Callers find these by name and call them through the header's types, which nothing else ties to the definitions.
static_assert(std::is_same_v<decltype(&ZpInit), ZpInitFunction>);
static_assert(std::is_same_v<decltype(&ZpSetOptions), ZpSetOptionsFunction>);
static_assert(std::is_same_v<decltype(&ZpArchive), ZpArchiveFunction>);

}  // namespace kw
