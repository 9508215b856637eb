// Under Wine the user is always an administrator and a logon always fails. The test twin of a program is its own
// objects plus the library `fake_account`, which stands in for common/account.cpp and answers as the test says here.
// The test itself needs only this header.
#pragma once

#include <string>

#include "base/registry.h"
#include "common/account.h"

namespace kw::test {

inline constexpr char kFakeAccountKey[] = "Software\\KitwrightTests\\Account";

/// The defaults also hold while no test has said anything.
struct FakeAccounts {
    /// The user who starts the program.
    bool userIsAdmin = true;
    /// The account of a process that a logon started, and of its children.
    bool otherIsAdmin = true;
    /// A logon that succeeds really starts its command.
    bool logonSucceeds = true;
};

[[nodiscard]] inline bool SetFakeAccounts(const FakeAccounts& accounts) {
    const RegistryKey key = RegistryKey::Create(HKEY_CURRENT_USER, kFakeAccountKey, KEY_WRITE);
    return key.SetNumber("UserIsAdmin", accounts.userIsAdmin) && key.SetNumber("OtherIsAdmin", accounts.otherIsAdmin) &&
           key.SetNumber("LogonSucceeds", accounts.logonSucceeds);
}

struct RecordedLogons {
    /// Failed ones count too.
    DWORD count = 0;
    /// Of the last one.
    Credentials account;
    LogonCommand command;
};

/// A logon is recorded before its command starts.
inline RecordedLogons ReadRecordedLogons() {
    const RegistryKey key = RegistryKey::Open(HKEY_CURRENT_USER, kFakeAccountKey, KEY_READ);
    return {key.Number("Logons").value_or(0),
            {key.Text("User"), key.Text("Domain"), key.Text("Password")},
            {key.Text("Program"), key.Text("CommandLine"), key.Text("Folder"), key.Number("LogonFlags").value_or(0),
             key.Number("CreationFlags").value_or(0)}};
}

}  // namespace kw::test
