// Access-control lists, as plain byte blocks.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace kw {

using Sid = std::vector<BYTE>;
using AccessEntry = std::vector<BYTE>;

/// This name finds its group in every language of Windows.
inline constexpr char kEveryone[] = "Everyone";

/// An empty account means `kEveryone`.
std::optional<Sid> GetAccountSid(const std::string& account);

AccessEntry MakeAllowedEntry(const Sid& account, ACCESS_MASK access, BYTE inheritance);
std::vector<AccessEntry> EntriesOf(const ACL& list);
/// An ACL of these entries; empty when they are too many for one.
std::vector<BYTE> BuildAccessList(const std::vector<AccessEntry>& entries);

enum class AccessChange { Grant, Revoke };

/// Adds an entry that gives the account this access (0 for full access), or removes just that entry again. Every
/// other entry stays, and a key without a DACL, which is open to all, is left as it is.
[[nodiscard]] bool SetKeyAccountAccess(HKEY key, const std::string& account, REGSAM access, AccessChange change);
/// The same for a key below HKEY_LOCAL_MACHINE.
[[nodiscard]] bool SetRegKeyAccountAccess(const std::string& subKey, const std::string& account, REGSAM access,
                                          AccessChange change);

}  // namespace kw
