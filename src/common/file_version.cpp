#include "common/file_version.h"

#include <windows.h>

#include <vector>

#include "base/path.h"
#include "base/text.h"

namespace kw {
namespace {

std::vector<BYTE> LoadVersionBlock(const std::string& path) {
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &unused);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return {};
    return block;
}

/// Null when the block has no such value, or one too short for a `Value`.
template <typename Value>
const Value* QueryValue(std::vector<BYTE>& block, std::string name) {
    void* value = nullptr;
    UINT size = 0;
    // Windows 9x writes into the name.
    const bool found = !block.empty() && VerQueryValueA(block.data(), name.data(), &value, &size);
    return found && size >= sizeof(Value) ? static_cast<const Value*>(value) : nullptr;
}

struct Translation {
    WORD language;
    WORD codePage;
};

}  // namespace

CFileVersionInfo GetFileVersionRecord(const std::string& path) {
    std::vector<BYTE> block = LoadVersionBlock(path.empty() ? ProgramPath() : path);
    const auto* translation = QueryValue<Translation>(block, "\\VarFileInfo\\Translation");
    if (!translation) return {};

    const std::string prefix = Format("\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
    const auto text = [&](const char* name) {
        const char* value = QueryValue<char>(block, prefix + name);
        return std::string(value ? value : "");
    };
    CFileVersionInfo record{"", text("FileVersion"), text("LegalCopyright"), text("ProductName")};
    if (const auto* fixed = QueryValue<VS_FIXEDFILEINFO>(block, "\\")) {
        record.fixedVersion = Format("%d, %d, %d, %d", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                                     HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    }
    return record;
}

}  // namespace kw
