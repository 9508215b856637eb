#include "launcher/qzsetup/folder_grant.h"

#include <aclapi.h>

#include <utility>
#include <vector>

#include "common/access_control.h"

namespace kw {

FolderReadGrant::FolderReadGrant(std::string folder, const Credentials& account) : folder_(std::move(folder)) {
    savedList_ = GetFolderDacl();
    granted_ = savedList_ && GrantFolderReadExecute(account);
}

FolderReadGrant::~FolderReadGrant() {
    if (granted_) SetFolderDacl(savedList_);
}

ACL* FolderReadGrant::GetFolderDacl() {
    const auto get = advapi_.Find<decltype(&GetNamedSecurityInfoA)>("GetNamedSecurityInfoA");
    ACL* list = nullptr;
    const bool read = get && get(folder_.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                                 nullptr, savedDescriptor_.Receive()) == ERROR_SUCCESS;
    return read ? list : nullptr;
}

bool FolderReadGrant::SetFolderDacl(ACL* list) {
    const auto set = advapi_.Find<decltype(&SetNamedSecurityInfoA)>("SetNamedSecurityInfoA");
    return set && set(folder_.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr) ==
                      ERROR_SUCCESS;
}

bool FolderReadGrant::GrantFolderReadExecute(const Credentials& account) {
    const auto sid = GetAccountSid(account.domain.empty() ? account.user : account.domain + "\\" + account.user);
    if (!sid) return false;
    std::vector<AccessEntry> entries = EntriesOf(*savedList_);
    entries.insert(entries.begin(), MakeAllowedEntry(*sid, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE,
                                                     OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE));
    std::vector<BYTE> list = BuildAccessList(entries);
    return !list.empty() && SetFolderDacl(reinterpret_cast<ACL*>(list.data()));
}

}  // namespace kw
