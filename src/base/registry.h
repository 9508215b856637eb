#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "base/handle.h"

namespace kw {

inline constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunOnceKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

/// An open registry key. One that could not be opened reads as empty and refuses every change.
class RegistryKey {
public:
    static RegistryKey Open(HKEY parent, const std::string& path, REGSAM access);
    /// Opens the key, creating it and those above it where they are missing.
    static RegistryKey Create(HKEY parent, const std::string& path, REGSAM access);

    explicit operator bool() const { return static_cast<bool>(key_); }
    HKEY Get() const { return key_.Get(); }
    /// The system's answer to `Open` or `Create`.
    LONG Status() const { return status_; }

    bool HasValue(const std::string& name) const;
    /// A REG_SZ value; empty when it is missing or of another type.
    std::string Text(const std::string& name) const;
    /// A REG_MULTI_SZ value.
    std::vector<std::string> TextList(const std::string& name) const;
    /// A REG_DWORD value.
    std::optional<DWORD> Number(const std::string& name) const;
    std::vector<std::string> SubKeyNames() const;
    std::vector<std::string> ValueNames() const;

    [[nodiscard]] bool SetText(const std::string& name, const std::string& text) const;
    [[nodiscard]] bool SetNumber(const std::string& name, DWORD number) const;
    bool DeleteValue(const std::string& name) const;
    /// Deletes a subkey with everything below it.
    bool DeleteSubKey(const std::string& name) const;

private:
    RegistryKey(LONG status, HKEY key) : key_(status == ERROR_SUCCESS ? key : nullptr), status_(status) {}

    /// The bytes of a value; empty when it is missing or not of this type.
    std::string Bytes(const std::string& name, DWORD type) const;
    bool SetBytes(const std::string& name, DWORD type, const void* bytes, size_t size) const;

    Owned<HKEY, RegCloseKey> key_;
    LONG status_;
};

}  // namespace kw
