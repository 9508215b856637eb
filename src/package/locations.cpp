#include "package/locations.h"

#include "base/text.h"

namespace kw {

std::string TakeShellPath(LPITEMIDLIST item) {
    if (!item) return {};
    std::string path(MAX_PATH, '\0');
    const bool hasPath = SHGetPathFromIDListA(item, path.data());
    if (IMalloc* allocator = nullptr; SUCCEEDED(SHGetMalloc(&allocator))) {
        allocator->Free(item);
        allocator->Release();
    }
    return hasPath ? FieldText(path) : "";
}

std::string FindOnSearchPath(const std::string& file) {
    std::string path(MAX_PATH, '\0');
    char* fileName = nullptr;
    const DWORD length = SearchPathA(nullptr, file.c_str(), nullptr, MAX_PATH, path.data(), &fileName);
    return length > 0 && length < MAX_PATH ? FieldText(path) : "";
}

}  // namespace kw
