// Access-control lists, as plain byte blocks.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <optional>
#include <vector>

namespace kw {

using Sid = std::vector<BYTE>;
using AccessEntry = std::vector<BYTE>;

/// A SID of the NT authority, such as the local system's or the Administrators group's.
Sid NtAuthoritySid(std::initializer_list<DWORD> subAuthorities);

/// The account that this process runs as.
std::optional<Sid> ProcessUserSid();

AccessEntry MakeAllowedEntry(const Sid& account, ACCESS_MASK access, BYTE inheritance);
std::vector<AccessEntry> EntriesOf(const ACL& list);
/// An ACL of these entries; empty when they are too many for one.
std::vector<BYTE> BuildAccessList(const std::vector<AccessEntry>& entries);

}  // namespace kw
