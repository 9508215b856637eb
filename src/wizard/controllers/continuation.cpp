#include "wizard/controllers/continuation.h"

#include "base/path.h"
#include "base/process.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/clean_up.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/messages.h"
#include "common/os_version.h"
#include "common/run_keys.h"
#include "common/run_process.h"
#include "install/scenario/scenario_document.h"
#include "install/scenario/scenario_writer.h"

namespace kw {
namespace {

bool WriteStartValue(const std::string& scenario) {
    const std::string launcher = ParentFolder(GetAppContext().GetProgramFolder()) + kContinuationValue;
    const std::string command = Quote(launcher) + " -file " + Quote(scenario) + " -continue";
    // Vista runs RunOnce only for administrators, and then elevated.
    return IsVistaClient() ? WriteRunValue(kContinuationValue, command)
                           : WriteRunOnceValue(kContinuationValue, command);
}

bool StoreAlternateAccount(const ScenarioRecords& records) {
    if (GetOsVersionInfo().GetOsKind() != OsKind::Win2k) return true;
    DeleteAuthority();
    if (!GetAppContext().IsAnotherAuthority() || records.generics.empty()) return true;

    const GenericEntry& generic = records.generics.back();
    if (!WriteAuthority({"ON", generic.domain, generic.username, generic.password})) return false;
    // The system runs a RunOnce value only for a user who may delete it.
    return !GetOsVersionInfo().IsRunKeyAccessNeeded() ||
           (SetRunOnceKeyAccess(kEveryone, KEY_ALL_ACCESS, AccessChange::Grant) &&
            SetRunKeyAccess(kEveryone, KEY_ALL_ACCESS, AccessChange::Grant));
}

bool HasStoredAccount() {
    return ReadAuthority().anotherAuthority == "ON";
}

}  // namespace

bool RegisterContinuation() {
    const ScenarioRecords& records = GetScenario().Records();
    const std::string copy = GetAppContext().GetTempFolder() + "_Scenario.ini";
    if (const WrittenFile written = WriteScenario(records, copy); !written) {
        // Such a value would stop the run again after a restart, and is named as where the driver installer's input
        // file cannot hold one.
        if (written.refusedValue) {
            GetErrorRecord().SetError(Error::FileLoad, written.Describe(copy));
        } else {
            GetErrorRecord().SetError(Error::Reboot);
        }
        return false;
    }
    // An earlier run of this image that failed has it removed at the next boot, which would leave the continuation
    // with nothing to start.
    const BootDeletions kept = KeepOverReboot(ParentFolder(GetAppContext().GetProgramFolder()));
    // Another program's renames are not this run's to guess at, and the error that follows alone would not say why.
    if (kept == BootDeletions::Unreadable) OpenInstallLog().WriteLogBootListUnreadable();
    if (kept == BootDeletions::Kept && WriteContinuationMark(copy) && WriteStartValue(copy) &&
        StoreAlternateAccount(records)) {
        return true;
    }
    RemoveContinuation();
    GetErrorRecord().SetError(Error::Reboot);
    return false;
}

void RemoveContinuation() {
    (IsVistaClient() ? DeleteRunValue : DeleteRunOnceValue)(kContinuationValue);
    // The stored account tells that access was granted; the scenario may be unreadable by now. The grant itself lets
    // any user take it back.
    if (HasStoredAccount() && GetOsVersionInfo().IsRunKeyAccessNeeded()) {
        SetRunOnceKeyAccess(kEveryone, KEY_ALL_ACCESS, AccessChange::Revoke);
        SetRunKeyAccess(kEveryone, KEY_ALL_ACCESS, AccessChange::Revoke);
    }
    // Only administrators may write to HKLM\SOFTWARE, and a run on XP can end as the user who logged on. Without its
    // start value the mark holds nothing back, and the next run of an administrator takes both back.
    if (!GetAppContext().GetUserIsAdmin()) {
        if (HasStoredAccount() || !ReadContinuationMark().empty()) OpenInstallLog().WriteLogContinuationLeft();
        return;
    }
    DeleteAuthority();
    DeleteContinuationMark();
}

void TakeBackEndedContinuation() {
    const std::string copy = ReadContinuationMark();
    if (copy.empty() || IsAnyContinuationPending() || !GetAppContext().GetUserIsAdmin()) return;
    RemoveContinuation();
    OpenInstallLog().WriteLogContinuationTakenBack(copy);
}

bool RegisterContinuationAgain(const std::string& scenarioCopy) {
    // The run that goes on meanwhile has taken it back, and another logon would find nothing to continue.
    return IsContinuationPending(scenarioCopy) && WriteStartValue(scenarioCopy);
}

std::optional<Credentials> ReadStoredAccount() {
    if (!HasStoredAccount()) return {};
    const AuthorityRecord record = ReadAuthority();
    return UnscrambleAccount(record.username, record.domain, record.password);
}

void NoteAnsweredNo(TextId question) {
    GetErrorRecord().SetErrorText(Substitute(GetMessageText(IDS_LOG_KEY_ANSWEREDNO), GetMessageText(question)));
}

Relaunch RelaunchAs(Credentials account) {
    const CAppContext& context = GetAppContext();
    // An account that could not be unscrambled has no user either. A logon without one would only fail, or count
    // towards the lockout of an account, and the user is asked as when the scenario names none.
    const bool hasUser = !account.user.empty();
    if (hasUser) {
        if (account.domain.empty()) account.domain = context.GetMachineName();
        const std::string command = Quote(ProgramPath()) + " -file " +
                                    QuoteArgument(MakeFullPath(context.GetScenarioPath())) + " -duplication " +
                                    QuoteArgument(context.GetRunUserName()) +
                                    (context.GetRunFlags().continued ? " -continue" : "");
        if (RunAsUser(account, command)) return Relaunch::Started;
    }
    const TextId question = hasUser ? IDS_INFO_ERR_EXEC : IDS_INFO_NOUSER;
    if (!AskAppQuestion(context.GetMainWindow(), question)) {
        NoteAnsweredNo(question);
        return Relaunch::Declined;
    }
    GetAppContext().SetKeepsCurrentAccount();
    return Relaunch::GoOnAsCurrentUser;
}

}  // namespace kw
