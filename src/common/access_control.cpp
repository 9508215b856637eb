#include "common/access_control.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/handle.h"
#include "base/registry.h"

namespace kw {
namespace {

Sid EveryoneSid() {
    const SID world{SID_REVISION, 1, {SECURITY_WORLD_SID_AUTHORITY}, {SECURITY_WORLD_RID}};
    const auto* bytes = reinterpret_cast<const BYTE*>(&world);
    return {bytes, bytes + sizeof world};
}

/// The key's security descriptor with its DACL; empty when it cannot be read.
std::vector<BYTE> ReadKeySecurity(HKEY key) {
    std::vector<BYTE> descriptor(SECURITY_DESCRIPTOR_MIN_LENGTH);
    auto size = static_cast<DWORD>(descriptor.size());
    LONG status = RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor.data(), &size);
    if (status == ERROR_INSUFFICIENT_BUFFER) {
        descriptor.resize(size);
        status = RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor.data(), &size);
    }
    return status == ERROR_SUCCESS ? descriptor : std::vector<BYTE>();
}

bool WriteKeyEntries(HKEY key, const std::vector<AccessEntry>& entries, SECURITY_DESCRIPTOR_CONTROL oldControl) {
    std::vector<BYTE> list = BuildAccessList(entries);
    SECURITY_DESCRIPTOR descriptor;
    if (list.empty() || !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<ACL*>(list.data()), FALSE)) {
        return false;
    }
    // NT 4.0 has neither automatic inheritance nor this export.
    const Library advapi("advapi32.dll");
    if (const auto setControl = advapi.Find<decltype(&SetSecurityDescriptorControl)>("SetSecurityDescriptorControl")) {
        const SECURITY_DESCRIPTOR_CONTROL bits = SE_DACL_AUTO_INHERITED | (oldControl & SE_DACL_PROTECTED);
        setControl(&descriptor, bits, bits);
    }
    return RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
}

}  // namespace

std::optional<Sid> GetAccountSid(const std::string& account) {
    if (account.empty() || account == kEveryone) return EveryoneSid();

    DWORD sidSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use;
    LookupAccountNameA(nullptr, account.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    Sid sid(sidSize);
    // The size is given in characters, which can be two bytes each.
    domainSize *= 2;
    std::string domain(domainSize, '\0');
    if (!LookupAccountNameA(nullptr, account.c_str(), sid.data(), &sidSize, domain.data(), &domainSize, &use))
        return {};
    sid.resize(GetLengthSid(sid.data()));
    return sid;
}

bool SetKeyAccountAccess(HKEY key, const std::string& account, REGSAM access, AccessChange change) {
    const auto sid = GetAccountSid(account);
    std::vector<BYTE> descriptor = ReadKeySecurity(key);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    ACL* list = nullptr;
    if (!sid || descriptor.empty() || !GetSecurityDescriptorDacl(descriptor.data(), &present, &list, &defaulted)) {
        return false;
    }
    if (!present || !list) return true;

    // The system stores GENERIC_ALL as KEY_ALL_ACCESS, and only in that form is the entry found again.
    const REGSAM stored = access == 0 || access == GENERIC_ALL ? KEY_ALL_ACCESS : access;
    const AccessEntry ours = MakeAllowedEntry(*sid, stored, OBJECT_INHERIT_ACE);
    std::vector<AccessEntry> entries = EntriesOf(*list);
    const bool wasGranted = std::erase(entries, ours) > 0;
    if (wasGranted == (change == AccessChange::Grant)) return true;
    if (change == AccessChange::Grant) entries.push_back(ours);
    return WriteKeyEntries(key, entries, reinterpret_cast<SECURITY_DESCRIPTOR_RELATIVE*>(descriptor.data())->Control);
}

bool SetRegKeyAccountAccess(const std::string& subKey, const std::string& account, REGSAM access, AccessChange change) {
    const RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, subKey, KEY_ALL_ACCESS);
    return key && SetKeyAccountAccess(key.Get(), account, access, change);
}

}  // namespace kw
