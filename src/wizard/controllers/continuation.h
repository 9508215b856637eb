// Handing a run on to another process: after a reboot, or under another account.
#pragma once

#include <optional>

#include "common/account.h"
#include "common/text_ids.h"

namespace kw {

/// Saves the scenario with its done flags and has the launcher started with it at the next logon, under the
/// scenario's alternate account if it has one, and keeps the image from being deleted at the reboot. When any part
/// fails, nothing stays registered, and the error record says why.
[[nodiscard]] bool RegisterContinuation();

/// Takes back all that `RegisterContinuation` put into the registry. A user who is not an administrator cannot remove
/// the stored account and the mark, which then stay for `TakeBackEndedContinuation`, and the log says so.
void RemoveContinuation();

/// For a run that is no continuation: when a mark stands though no run waits, because its copy or its image is gone or
/// nothing will start it again, takes back what that run registered, and says so in the log. Needs an administrator.
void TakeBackEndedContinuation();

/// For a continued run that this logon cannot carry on: has the next logon start it again, as the registration did,
/// which Windows removes from RunOnce as it starts it. False when it cannot be registered, or was taken back meanwhile.
[[nodiscard]] bool RegisterContinuationAgain(const std::string& scenarioCopy);

/// The alternate account that was stored for a continued run. One that cannot be unscrambled has no user.
std::optional<Credentials> ReadStoredAccount();

/// Keeps for the log that the user answered No to the question.
void NoteAnsweredNo(TextId question);

enum class Relaunch { Started, GoOnAsCurrentUser, Declined };

/// Starts the same scenario run under the account. When that fails, or the account has no user to try, asks whether
/// to go on without it; a Yes is kept in the run context, so that the question is not asked again.
[[nodiscard]] Relaunch RelaunchAs(Credentials account);

}  // namespace kw
