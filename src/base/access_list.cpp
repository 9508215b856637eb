#include "base/access_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/handle.h"

namespace kw {

Sid NtAuthoritySid(std::initializer_list<DWORD> subAuthorities) {
    const SID start{SID_REVISION, static_cast<BYTE>(subAuthorities.size()), {SECURITY_NT_AUTHORITY}, {}};
    constexpr size_t kSubAuthorityOffset = offsetof(SID, SubAuthority);
    Sid sid(kSubAuthorityOffset + subAuthorities.size() * sizeof(DWORD));
    std::memcpy(sid.data(), &start, kSubAuthorityOffset);
    std::memcpy(sid.data() + kSubAuthorityOffset, std::data(subAuthorities), subAuthorities.size() * sizeof(DWORD));
    return sid;
}

std::optional<Sid> ProcessUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    const KernelHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
    const PSID user = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
    const auto* bytes = static_cast<const BYTE*>(user);
    return Sid(bytes, bytes + GetLengthSid(user));
}

AccessEntry MakeAllowedEntry(const Sid& account, ACCESS_MASK access, BYTE inheritance) {
    constexpr size_t kSidOffset = offsetof(ACCESS_ALLOWED_ACE, SidStart);
    AccessEntry entry(kSidOffset + account.size());
    const ACCESS_ALLOWED_ACE start{{ACCESS_ALLOWED_ACE_TYPE, inheritance, static_cast<WORD>(entry.size())}, access};
    std::memcpy(entry.data(), &start, kSidOffset);
    std::ranges::copy(account, entry.begin() + kSidOffset);
    return entry;
}

std::vector<AccessEntry> EntriesOf(const ACL& list) {
    std::vector<AccessEntry> entries;
    const auto* next = reinterpret_cast<const BYTE*>(&list + 1);
    for (WORD i = 0; i < list.AceCount; ++i) {
        const WORD size = reinterpret_cast<const ACE_HEADER*>(next)->AceSize;
        entries.emplace_back(next, next + size);
        next += size;
    }
    return entries;
}

std::vector<BYTE> BuildAccessList(const std::vector<AccessEntry>& entries) {
    std::vector<BYTE> list(sizeof(ACL));
    for (const AccessEntry& entry : entries) list.insert(list.end(), entry.begin(), entry.end());
    if (list.size() > MAXWORD) return {};
    const ACL header{ACL_REVISION, 0, static_cast<WORD>(list.size()), static_cast<WORD>(entries.size())};
    std::memcpy(list.data(), &header, sizeof header);
    return list;
}

}  // namespace kw
