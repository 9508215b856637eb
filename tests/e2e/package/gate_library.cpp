// Stands in for either archive library where a test must press Cancel while the job is under way.
#include <type_traits>

#include "base/file.h"
#include "base/path.h"
#include "gate.h"
#include "standins/unzip/extract.h"
#include "standins/zip/pack_folder.h"

namespace kw::test {
namespace {

ZipUserFunctions zipFunctions;

void WaitAtGate(decltype(ZipUserFunctions::print) print) {
    print(kGateText, sizeof kGateText - 1);
    while (!PathExists(kGateFile)) Sleep(20);
}

}  // namespace

extern "C" __declspec(dllexport) int WINAPI ZpInit(const ZipUserFunctions* functions) {
    zipFunctions = *functions;
    return TRUE;
}

extern "C" __declspec(dllexport) int WINAPI ZpSetOptions(const ZipOptions*) {
    return TRUE;
}

extern "C" __declspec(dllexport) ZipResult WINAPI ZpArchive(const ZipCommand* command) {
    WaitAtGate(zipFunctions.print);
    return zip::PackFolder(FolderOf(command->patterns[0]), true, command->archive, [](const std::string&) {});
}

extern "C" __declspec(dllexport) UnzipResult WINAPI
    Wiz_SingleEntryUnzip(int, const char* const*, int, const char* const*, const UnzipOptions* options,
                         const UnzipUserFunctions* functions) {
    WaitAtGate(functions->print);
    return zip::ExtractArchive(options->archive, options->folder, [](const std::string&) {});
}

// The programs call these through the libraries' own types.
static_assert(std::is_same_v<decltype(&ZpInit), ZpInitFunction>);
static_assert(std::is_same_v<decltype(&ZpSetOptions), ZpSetOptionsFunction>);
static_assert(std::is_same_v<decltype(&ZpArchive), ZpArchiveFunction>);
static_assert(std::is_same_v<decltype(&Wiz_SingleEntryUnzip), SingleEntryUnzipFunction>);

}  // namespace kw::test
