#include "standins/discovery/device_source.h"

#include <windows.h>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"

// The linker puts this at the start of the DLL.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace kw {

std::optional<std::vector<CsvRow>> ReadDevices(const std::atomic<bool>&) {
    const std::string folder = FolderOf(ModulePath(reinterpret_cast<HMODULE>(&__ImageBase)));
    const std::string table = ReadFileBytes(folder + "NVDQ.CSV").value_or("");
    // Read in another encoding, its names would match no model, and its addresses would reach the ports garbled.
    if (!IsAnsiFileText(table)) return {};
    return ParseCsvTable(table, kDeviceColumns);
}

}  // namespace kw
