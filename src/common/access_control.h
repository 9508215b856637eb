// Access of accounts to registry keys.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "base/access_list.h"

namespace kw {

/// This name finds its group in every language of Windows.
inline constexpr char kEveryone[] = "Everyone";

/// An empty account means `kEveryone`.
std::optional<Sid> GetAccountSid(const std::string& account);

enum class AccessChange { Grant, Revoke };

/// Adds an entry that gives the account this access (0 for full access), or removes just that entry again. Every
/// other entry stays, and a key without a DACL, which is open to all, is left as it is.
[[nodiscard]] bool SetKeyAccountAccess(HKEY key, const std::string& account, REGSAM access, AccessChange change);
/// The same for a key below HKEY_LOCAL_MACHINE.
[[nodiscard]] bool SetRegKeyAccountAccess(const std::string& subKey, const std::string& account, REGSAM access,
                                          AccessChange change);

}  // namespace kw
