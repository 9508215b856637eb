#include "base/registry.h"

#include <cstring>

#include "base/text.h"

namespace kw {

RegistryKey RegistryKey::Open(HKEY parent, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExA(parent, path.c_str(), 0, access, &key);
    return {status, key};
}

RegistryKey RegistryKey::Create(HKEY parent, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    const LONG status =
        RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    return {status, key};
}

bool RegistryKey::HasValue(const std::string& name) const {
    return key_ && RegQueryValueExA(Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string RegistryKey::Text(const std::string& name) const {
    return FieldText(Bytes(name, REG_SZ));
}

std::vector<std::string> RegistryKey::TextList(const std::string& name) const {
    return SplitMultiString(Bytes(name, REG_MULTI_SZ));
}

std::optional<DWORD> RegistryKey::Number(const std::string& name) const {
    const std::string bytes = Bytes(name, REG_DWORD);
    DWORD number = 0;
    if (bytes.size() != sizeof number) return {};
    std::memcpy(&number, bytes.data(), sizeof number);
    return number;
}

std::vector<std::string> RegistryKey::SubKeyNames() const {
    constexpr DWORD kLongestName = 2 * 255;
    std::vector<std::string> names;
    std::string name(kLongestName + 1, '\0');
    while (key_ &&
           RegEnumKeyA(Get(), static_cast<DWORD>(names.size()), name.data(), kLongestName + 1) == ERROR_SUCCESS) {
        names.push_back(FieldText(name));
    }
    return names;
}

std::vector<std::string> RegistryKey::ValueNames() const {
    constexpr DWORD kLongestName = 16383;
    std::vector<std::string> names;
    std::string name(kLongestName + 1, '\0');
    for (DWORD size = kLongestName + 1;
         key_ && RegEnumValueA(Get(), static_cast<DWORD>(names.size()), name.data(), &size, nullptr, nullptr, nullptr,
                               nullptr) == ERROR_SUCCESS;
         size = kLongestName + 1) {
        names.push_back(name.substr(0, size));
    }
    return names;
}

bool RegistryKey::SetText(const std::string& name, const std::string& text) const {
    return SetBytes(name, REG_SZ, text.c_str(), text.size() + 1);
}

bool RegistryKey::SetNumber(const std::string& name, DWORD number) const {
    return SetBytes(name, REG_DWORD, &number, sizeof number);
}

bool RegistryKey::DeleteValue(const std::string& name) const {
    return key_ && RegDeleteValueA(Get(), name.c_str()) == ERROR_SUCCESS;
}

bool RegistryKey::DeleteSubKey(const std::string& name) const {
    // An empty name would mean this key itself.
    if (!key_ || name.empty()) return false;
    // Windows NT deletes only keys that have no subkeys.
    if (const RegistryKey subKey = Open(Get(), name, KEY_READ | KEY_WRITE)) {
        for (const std::string& child : subKey.SubKeyNames()) subKey.DeleteSubKey(child);
    }
    return RegDeleteKeyA(Get(), name.c_str()) == ERROR_SUCCESS;
}

std::string RegistryKey::Bytes(const std::string& name, DWORD type) const {
    DWORD foundType = REG_NONE;
    DWORD size = 0;
    if (!key_ || RegQueryValueExA(Get(), name.c_str(), nullptr, &foundType, nullptr, &size) != ERROR_SUCCESS) return {};
    std::string bytes(size, '\0');
    const LONG status =
        RegQueryValueExA(Get(), name.c_str(), nullptr, &foundType, reinterpret_cast<BYTE*>(bytes.data()), &size);
    bytes.resize(status == ERROR_SUCCESS && foundType == type ? size : 0);
    return bytes;
}

bool RegistryKey::SetBytes(const std::string& name, DWORD type, const void* bytes, size_t size) const {
    return key_ && RegSetValueExA(Get(), name.c_str(), 0, type, static_cast<const BYTE*>(bytes),
                                  static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

}  // namespace kw
