#pragma once

#include <windows.h>

#include <string>

#include "base/handle.h"
#include "common/account.h"

namespace kw {

/// Lets an account read and run what a folder holds, for the lifetime of the object. The image often lies in the
/// user's temporary folder, which no other account may enter. Where that cannot be arranged, nothing is changed.
class FolderReadGrant {
public:
    FolderReadGrant(std::string folder, const Credentials& account);
    FolderReadGrant(const FolderReadGrant&) = delete;
    FolderReadGrant& operator=(const FolderReadGrant&) = delete;
    ~FolderReadGrant();

private:
    /// Null for a folder that is open to all. The list lies in `savedDescriptor_`.
    ACL* GetFolderDacl();
    bool SetFolderDacl(ACL* list);
    bool GrantFolderReadExecute(const Credentials& account);

    /// Windows 9x lacks the functions for the security of named objects.
    Library advapi_{"advapi32.dll"};
    std::string folder_;
    LocalMemory savedDescriptor_;
    ACL* savedList_ = nullptr;
    bool granted_ = false;
};

}  // namespace kw
