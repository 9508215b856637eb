#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/account.h"

namespace kw {

enum class RunMode { Quick, Component, Scenario };

/// The process exit codes of the wizard.
enum class ExitCode { Done = 0, Failed = 1003, Aborted = 1067, Cancelled = 1223, RebootRequired = 3010 };

struct RunFlags {
    /// This instance was started by another one, or by the launcher, on behalf of a user.
    bool duplication = false;
    /// The run goes on after a reboot.
    bool continued = false;
};

/// The version of a file format, such as "1.10".
struct FormatVersion {
    std::string text;
    double value = 0;
    int major = 0;
    int minor = 0;

    static FormatVersion Parse(std::string_view text);
};

/// Why a run does not log where its scenario asked.
enum class LogRefusal { None, InUse, CannotOpen, OldLogStays };

struct RefusedLog {
    std::string path;
    LogRefusal reason = LogRefusal::None;
    /// What the system said.
    DWORD error = ERROR_SUCCESS;
};

/// What a run knows about itself. For the main thread only. Folders end in a backslash.
class CAppContext {
public:
    CAppContext();

    // The machine. `CollectEnvironment` fills in all but the program folder, which is known from the start.
    void CollectEnvironment();
    const std::string& GetProgramFolder() const { return programFolder_; }
    /// For tests, whose program does not lie in an image.
    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    std::string GetProgramDrive() const { return programFolder_.substr(0, 2); }
    const std::string& GetSystemDrive() const { return systemDrive_; }
    const std::string& GetTempFolder() const { return tempFolder_; }
    /// The input file of the printer-driver installer.
    std::string GetInputFile() const { return tempFolder_ + "INPUTQXN.INI"; }
    bool GetUserIsAdmin() const { return userIsAdmin_; }
    const std::string& GetMachineName() const { return machineName_; }
    /// The user that the run is for, who need not be the one it runs as.
    const std::string& GetRunUserName() const { return runUserName_; }
    /// The dotted IPv4 addresses, without 127.0.0.1.
    const std::vector<std::string>& GetAddresses() const { return addresses_; }
    /// The monitors that the port library can hand a request to, installed or not.
    const std::vector<std::string>& GetPortMonitorNames() const { return portMonitors_; }
    bool HasPortMonitor(std::string_view name) const;

    // The command line.
    RunMode GetRunMode() const { return runMode_; }
    void SetRunMode(RunMode mode) { runMode_ = mode; }
    bool IsScenarioRun() const { return runMode_ == RunMode::Scenario; }
    RunFlags GetRunFlags() const { return runFlags_; }
    void SetRunFlags(RunFlags flags) { runFlags_ = flags; }
    bool GetSkipFlag() const { return skip_; }
    void SetSkipFlag(bool skip) { skip_ = skip; }
    const std::string& GetDriverKind() const { return driverKind_; }
    void SetDriverKind(std::string kind) { driverKind_ = std::move(kind); }
    /// As it was given, so perhaps relative to the program folder.
    const std::string& GetScenarioPath() const { return scenarioPath_; }
    void SetScenarioPath(std::string path) { scenarioPath_ = std::move(path); }

    // The display language.
    const std::string& GetDisplayLanguage() const { return displayLanguage_; }
    void SetDisplayLanguage(std::string name) { displayLanguage_ = std::move(name); }
    LANGID GetLanguageId() const { return languageId_; }
    void SetLanguageId(LANGID id) { languageId_ = id; }
    /// The three letters in the names of the language files; empty when the language is not supported.
    std::string GetLanguageCode() const;

    // The windows.
    HWND GetMainWindow() const { return mainWindow_; }
    void SetMainWindow(HWND window) { mainWindow_ = window; }
    /// Where setup programs are told to report.
    HWND GetEngineWindow() const { return engineWindow_; }
    void SetEngineWindow(HWND window) { engineWindow_ = window; }
    UINT GetEngineMessage() const { return engineMessage_; }
    void SetEngineMessage(UINT message) { engineMessage_ = message; }

    // The catalogue, KW.INI.
    std::string GetCatalogPath() const { return programFolder_ + "KW.INI"; }
    /// Reads [SilentInstall]. An absent key leaves its value as it was.
    void ReadSilentInstallSettings();
    bool IsForceReboot() const { return forceReboot_; }
    /// Comma-separated component names.
    const std::string& GetDependTQXNComponent() const { return dependTqxnComponent_; }
    const std::string& GetLastComponent() const { return lastComponent_; }

    // The description, KW.DSC.
    /// Where relative setup programs are looked for; empty for the program folder.
    const std::string& GetSetupFolder() const { return setupFolder_; }
    void SetSetupFolder(std::string_view folder);
    const std::string& GetAgreeSla() const { return agreeSla_; }
    void SetAgreeSla(std::string preset) { agreeSla_ = std::move(preset); }
    const FormatVersion& GetDescriptionVersion() const { return descriptionVersion_; }
    void SetDescriptionVersion(std::string_view text) { descriptionVersion_ = FormatVersion::Parse(text); }
    bool IsCustomLastAction() const { return customLastAction_; }
    void SetCustomLastAction(bool on) { customLastAction_ = on; }
    int GetOfferedCount() const { return offeredCount_; }
    void SetOfferedCount(int count) { offeredCount_ = count; }
    int GetOneInstallCount() const { return oneInstallCount_; }
    void SetOneInstallCount(int count) { oneInstallCount_ = count; }

    // The scenario's [Generic] section.
    const FormatVersion& GetScenarioFileVersion() const { return scenarioVersion_; }
    void SetScenarioFileVersion(std::string_view text) { scenarioVersion_ = FormatVersion::Parse(text); }
    const std::string& GetLogFile() const { return logFile_; }
    void SetLogFile(std::string path) { logFile_ = std::move(path); }
    /// Set when the log had to go elsewhere than the scenario asked.
    const RefusedLog& GetRefusedLog() const { return refusedLog_; }
    void SetRefusedLog(RefusedLog refused) { refusedLog_ = std::move(refused); }
    bool GetLogAppend() const { return logAppend_; }
    void SetLogAppend(bool on) { logAppend_ = on; }
    bool GetLogSummary() const { return logSummary_; }
    void SetLogSummary(bool on) { logSummary_ = on; }
    const std::string& GetUserTableCsvPath() const { return userTablePath_; }
    void SetUserTableCsvPath(std::string path) { userTablePath_ = std::move(path); }
    /// Whether the user is asked to go on after a failure.
    bool GetErrorOccuredMessage() const { return askAfterError_; }
    void SetErrorOccuredMessage(bool on) { askAfterError_ = on; }
    /// Whether the install image is removed after the run.
    bool GetWipewell() const { return wipewell_; }
    void SetWipewell(bool on) { wipewell_ = on; }
    bool IsAnotherAuthority() const { return anotherAuthority_; }
    /// The alternate account, unscrambled.
    const Credentials& GetAuthority() const { return authority_; }
    void SetAnotherAuthority(Credentials account);

    // The course of the run.
    ExitCode GetExitCode() const { return exitCode_; }
    void SetExitCode(ExitCode code) { exitCode_ = code; }
    /// The run has something to tell that its exit code does not: the report must be read. A continued run takes
    /// this and `HasPassedFailure` over from the process before the reboot.
    bool GetWarningFlag() const { return warning_; }
    void SetWarningFlag(bool warning = true) { warning_ = warning; }
    /// An item failed or a port was not made, and the run went on past it. The run may still end as done, but its
    /// summary record says NG.
    bool HasPassedFailure() const { return passedFailure_; }
    /// Sets the warning flag too.
    void SetPassedFailure() { passedFailure_ = warning_ = true; }
    bool IsRebootRequired() const { return rebootRequired_; }
    void SetRebootRequired() { rebootRequired_ = true; }
    bool IsRebootBeforeRest() const { return rebootBeforeRest_; }
    void SetRebootBeforeRest() { rebootBeforeRest_ = true; }
    bool IsForcedRebootAtEnd() const { return forcedRebootAtEnd_; }
    void SetForcedRebootAtEnd() { forcedRebootAtEnd_ = true; }
    /// The number of setup programs that have run.
    int GetRunCount() const { return runCount_; }
    void SetRunCount(int count) { runCount_ = count; }
    /// Whether a component that must be installed alone has run.
    bool HasOneInstallRun() const { return oneInstallRun_; }
    void SetOneInstallRun() { oneInstallRun_ = true; }
    /// Whether the quick mode handed over to the component mode.
    bool IsFromStartDialog() const { return fromStartDialog_; }
    void SetFromStartDialog() { fromStartDialog_ = true; }
    /// The run's end is in its log and summary, or left to the run that goes on after the reboot.
    bool IsRunEndRecorded() const { return runEndRecorded_; }
    void SetRunEndRecorded() { runEndRecorded_ = true; }
    bool IsRunSuccessful() const { return runSuccessful_; }
    void SetRunSuccessful(bool successful) { runSuccessful_ = successful; }
    const std::string& GetRunStartTime() const { return startTime_; }
    void SetRunStartTime(std::string time) { startTime_ = std::move(time); }
    /// Whether the user chose to go on under the current account when the alternate one could not be used. The
    /// answer holds for the rest of this process.
    bool KeepsCurrentAccount() const { return keepsCurrentAccount_; }
    void SetKeepsCurrentAccount() { keepsCurrentAccount_ = true; }

private:
    std::string programFolder_;
    std::string systemDrive_;
    std::string tempFolder_;
    bool userIsAdmin_ = false;
    std::string machineName_;
    std::string runUserName_;
    std::vector<std::string> addresses_;
    std::vector<std::string> portMonitors_;

    RunMode runMode_ = RunMode::Component;
    RunFlags runFlags_;
    bool skip_ = false;
    std::string driverKind_;
    std::string scenarioPath_;

    std::string displayLanguage_;
    LANGID languageId_ = 0;

    HWND mainWindow_ = nullptr;
    HWND engineWindow_ = nullptr;
    UINT engineMessage_ = 0;

    bool forceReboot_ = false;
    std::string dependTqxnComponent_;
    std::string lastComponent_;

    std::string setupFolder_;
    std::string agreeSla_;
    FormatVersion descriptionVersion_;
    bool customLastAction_ = false;
    int offeredCount_ = 0;
    int oneInstallCount_ = 0;

    FormatVersion scenarioVersion_;
    std::string logFile_;
    RefusedLog refusedLog_;
    bool logAppend_ = false;
    bool logSummary_ = false;
    std::string userTablePath_;
    bool askAfterError_ = false;
    bool wipewell_ = false;
    bool anotherAuthority_ = false;
    Credentials authority_;

    ExitCode exitCode_ = ExitCode::Done;
    bool warning_ = false;
    bool passedFailure_ = false;
    bool rebootRequired_ = false;
    bool rebootBeforeRest_ = false;
    bool forcedRebootAtEnd_ = false;
    int runCount_ = 0;
    bool oneInstallRun_ = false;
    bool fromStartDialog_ = false;
    bool runSuccessful_ = false;
    bool runEndRecorded_ = false;
    std::string startTime_;
    bool keepsCurrentAccount_ = false;
};

CAppContext& GetAppContext();
void ReleaseAppContext();

}  // namespace kw
