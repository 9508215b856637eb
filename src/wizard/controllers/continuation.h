// Handing a run on to another process: after a reboot, or under another account.
#pragma once

#include <optional>

#include "common/account.h"

namespace kw {

/// Saves the scenario with its done flags and has the launcher started with it at the next logon, under the
/// scenario's alternate account if it has one. When any part fails, nothing stays registered.
[[nodiscard]] bool RegisterContinuation();

/// Takes back all that `RegisterContinuation` put into the registry.
void RemoveContinuation();

/// The alternate account that was stored for a continued run. What cannot be unscrambled is empty.
std::optional<Credentials> ReadStoredAccount();

enum class Relaunch { Started, GoOnAsCurrentUser, Declined };

/// Starts the same scenario run under the account. When that fails, asks whether to go on without it; a Yes is kept
/// in the run context, so that the question is not asked again.
[[nodiscard]] Relaunch RelaunchAs(Credentials account);

}  // namespace kw
