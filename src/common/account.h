// The two questions about accounts that only the real Windows can answer both ways. They have a file to themselves
// so that a test program can link its own answers in their place.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "base/handle.h"

namespace kw {

/// Whether the process token has the Administrators group. A deny-only group counts too: on Vista the launcher
/// runs unelevated and must still recognise an administrator. Nothing when the token cannot be read.
std::optional<bool> TokenHasAdministrators();

struct Credentials {
    std::string user;
    /// May be empty.
    std::string domain;
    std::string password;
};

struct LogonCommand {
    /// May be empty; the command line then names the program.
    std::string program;
    std::string commandLine;
    std::string folder;
    DWORD logonFlags = 0;
    DWORD creationFlags = 0;
};

/// Starts a process under another account. Empty when that fails or the system cannot do it.
KernelHandle StartProcessWithLogon(const Credentials& account, const LogonCommand& command);

}  // namespace kw
