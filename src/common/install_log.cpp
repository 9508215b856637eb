#include "common/install_log.h"

#include <optional>

#include "base/file.h"
#include "base/registry.h"
#include "base/singleton.h"
#include "base/system.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/error_record.h"
#include "common/file_version.h"
#include "common/language_table.h"
#include "common/messages.h"
#include "common/os_version.h"
#include "common/placeholders.h"
#include "common/string_table.h"

namespace kw {
namespace {

using OpenLog = Singleton<std::optional<CInstallLog>>;

bool AreDebugLinesOn() {
    const RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, "Software\\TARVO\\VRX\\KW\\LOG", KEY_READ);
    return key.Number("OutputLevel").value_or(0) != 0;
}

TextId NameOfMode(RunMode mode) {
    switch (mode) {
        case RunMode::Quick: return IDS_LOG_KEY_QUICK;
        case RunMode::Scenario: return IDS_LOG_KEY_AUTO;
        default: return IDS_LOG_KEY_CUSTOM;
    }
}

std::string NameOfItem(const LoggedItem& item) {
    return item.isAfterRebootAction ? Trim(ReplaceAll(item.setupCommand, kReportPlaceholder, "")) : item.componentName;
}

std::string Label(TextId id) {
    return GetResString(id) + " : ";
}

TextId ReasonOfRefusal(LogRefusal reason) {
    switch (reason) {
        case LogRefusal::InUse: return IDS_LOG_KEY_LOGINUSE;
        case LogRefusal::OldLogStays: return IDS_LOG_KEY_LOGNOTDELETED;
        default: return IDS_LOG_KEY_LOGUNWRITABLE;
    }
}

std::string DefaultLogFile() {
    return GetAppContext().GetTempFolder() + kDefaultLogFile;
}

/// Others may go on reading and writing the file meanwhile.
DWORD ProbeLogFile(const std::string& path) {
    const KernelHandle file =
        OpenTakingTurns(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_ATTRIBUTE_NORMAL);
    return file ? ERROR_SUCCESS : GetLastError();
}

bool IsReadOnlyFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/// A file that is only marked for deletion, because another program still has it open, is still there, and no line
/// could be written to it. A folder of the log's name is never removed.
DWORD RemoveOldLog(const std::string& path) {
    if (IsFolder(path)) return ERROR_ACCESS_DENIED;
    if (!RemoveEntry(path)) return GetLastError();
    return IsGone(path) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

}  // namespace

CInstallLog::CInstallLog(std::string path) : path_(std::move(path)), debugLines_(AreDebugLinesOn()) {}

void CInstallLog::WriteLogHeader(SpoolerSnapshot (*querySpooler)()) const {
    CAppContext& context = GetAppContext();
    context.SetRunStartTime(LocalTimeText());

    if (context.GetLogAppend()) WriteLine("**********");
    WriteLine(GetResString(IDS_LOG_HEADER_TITLE));
    WriteLogRefusal();
    WriteLine();
    WriteLine(GetResString(IDS_LOG_KEY_VER) + GetFileVersionRecord().fileVersion);
    WriteLine(GetResString(IDS_LOG_KEY_DATE) + context.GetRunStartTime());
    WriteLine(GetResString(IDS_LOG_KEY_HOST) + context.GetMachineName());
    WriteLine(GetResString(IDS_LOG_KEY_USER) + context.GetRunUserName());
    WriteLine(GetResString(IDS_LOG_KEY_OS) + GetOsVersionInfo().GetDisplayName());
    if (debugLines_) WriteSpoolerLists(querySpooler());
    WriteLine();
    WriteLine(GetResString(IDS_LOG_HEADER_TAIL));
    WriteLine(Substitute(GetResString(IDS_LOG_KEY_SELECT), GetResString(NameOfMode(context.GetRunMode()))));
    WriteLine();
}

void CInstallLog::WriteLogRefusal() const {
    const RefusedLog& refused = GetAppContext().GetRefusedLog();
    if (refused.reason == LogRefusal::None) return;
    WriteLine(Substitute(GetResString(IDS_LOG_KEY_LOGREFUSED), refused.path));
    WriteLine(GetResString(ReasonOfRefusal(refused.reason)), 1);
    WriteErrorCode(std::to_string(refused.error));
}

void CInstallLog::WriteSpoolerLists(const SpoolerSnapshot& spooler) const {
    WriteLine();
    WriteLine(Label(IDS_LOG_KEY_PRINTERINFO));
    for (const LoggedPrinter& printer : spooler.printers) {
        WriteLine(Label(IDS_LOG_KEY_PRINTER) + "\t" + printer.name, 1);
        WriteLine(Label(IDS_LOG_KEY_DRIVER) + "\t\t" + printer.driver, 2);
        WriteLine(Label(IDS_LOG_KEY_LANGMON) + "\t" + printer.languageMonitor, 2);
        WriteLine(Label(IDS_LOG_KEY_PORT) + "\t\t" + printer.port, 2);
        WriteLine(Label(IDS_LOG_KEY_SHARE) + "\t\t" + printer.share, 2);
        WriteLine();
    }

    const auto writeNames = [&](TextId title, const std::vector<std::string>& names) {
        WriteLine();
        WriteLine(Label(title));
        for (const std::string& name : names) {
            if (!name.empty()) WriteLine(name, 1);
        }
    };
    writeNames(IDS_LOG_KEY_PORTINFO, spooler.ports);
    writeNames(IDS_LOG_KEY_MONITORINFO, spooler.monitors);
}

void CInstallLog::WriteLogFinish() const {
    const CAppContext& context = GetAppContext();
    const CErrorRecord& error = GetErrorRecord();
    const bool complete = context.GetExitCode() == ExitCode::Done;
    if (complete) {
        WriteLine(GetResString(IDS_LOG_FINISH_COMPLETE_TITLE));
    } else if (context.GetExitCode() == ExitCode::Cancelled) {
        WriteLine(GetResString(IDS_LOG_FINISH_CANCEL_TITLE));
    } else {
        const bool hasMessage = !error.GetErrorMessage().empty();
        WriteLine(GetResString(hasMessage ? IDS_LOG_FINISH_ERROR_TITLE : IDS_LOG_FINISH_NOTCOMPLETE_TITLE));
        if (hasMessage) WriteLine(error.GetErrorMessage(), 1);
        if (HasAllLogTexts()) WriteErrorCode(error.GetErrorDetail());
    }
    if (context.GetWarningFlag()) WriteLine(GetResString(IDS_LOG_KEY_WARNING), 1);
    if (context.IsRebootRequired()) {
        // A component installed alone goes on after the wizard has ended, and a restart before its end would cut
        // it short.
        const TextId reboot = context.HasOneInstallRun() ? IDS_REBOOT_AFTERALONE : IDS_LOG_KEY_REBOOT;
        WriteLine(GetResString(complete ? reboot : IDS_LOG_KEY_CANCELREBOOT), 1);
    }
}

void CInstallLog::WriteLogNotContinued(std::string_view reason) const {
    // Also when the language file is what is missing.
    WriteLine(Substitute(GetMessageText(IDS_LOG_KEY_NEXTLOGON), reason));
}

void CInstallLog::WriteLogContinuationLeft() const {
    WriteLine(GetMessageText(IDS_LOG_KEY_CONTINUATIONLEFT));
}

void CInstallLog::WriteLogContinuationTakenBack(const std::string& scenarioCopy) const {
    WriteLine(Substitute(GetMessageText(IDS_LOG_KEY_CONTINUATIONTAKENBACK), scenarioCopy));
}

void CInstallLog::WriteLogSummaryDropped(const std::string& summaryPath, DWORD error) const {
    WriteLine(Substitute(GetResString(IDS_LOG_KEY_SUMMARYDROPPED), summaryPath));
    WriteErrorCode(std::to_string(error));
}

void CInstallLog::WriteLogItemComplete(const LoggedItem& item) const {
    if (item.isAfterRebootAction && !debugLines_) return;
    WriteLine(Substitute(GetResString(IDS_LOG_KEY_COMPLETE), NameOfItem(item)));
    WriteLine(GetResString(IDS_LOG_KEY_LANG) + "=" + GetLanguageDisplayName(item.language), 1);
    if (item.askedForReboot && debugLines_) WriteLine(GetResString(IDS_LOG_KEY_REBOOT), 1);
    WriteLine();
}

void CInstallLog::WriteLogItemStarted(const LoggedItem& item) const {
    WriteLine(Substitute(GetResString(IDS_LOG_KEY_STARTEDALONE), NameOfItem(item)));
    WriteLine(GetResString(IDS_LOG_KEY_LANG) + "=" + GetLanguageDisplayName(item.language), 1);
    WriteLine();
}

// A failed after-reboot action is named whatever the debug switch says, since the failure may end the run and nothing
// else tells which command it was.
void CInstallLog::WriteLogInstallFailed(const LoggedItem& item) const {
    WriteLine(Substitute(GetResString(IDS_ERR_INSTALL_FAILED), NameOfItem(item)));
    WriteErrorCode(std::to_string(item.resultCode));
    WriteLine();
}

void CInstallLog::WriteLogProgramEnded(const LoggedItem& item, int exitCode) const {
    WriteProgramEnd(IDS_LOG_KEY_ENDED, item, exitCode);
}

void CInstallLog::WriteLogNoReport(const LoggedItem& item, int exitCode) const {
    WriteProgramEnd(IDS_LOG_KEY_NOREPORT, item, exitCode);
}

void CInstallLog::WriteLogStrayReport(const LoggedItem& item, DWORD flags, int code) const {
    WriteLine(Substitute(GetResString(IDS_LOG_KEY_STRAYREPORT), NameOfItem(item)));
    WriteLine(GetResString(IDS_LOG_KEY_REPORT) + "=" + Format("%lx#%d", flags, code), 1);
    WriteLine();
}

void CInstallLog::WriteProgramEnd(TextId title, const LoggedItem& item, int exitCode) const {
    WriteLine(Substitute(GetResString(title), NameOfItem(item)));
    WriteLine(GetResString(IDS_LOG_KEY_EXITCODE) + "=" + std::to_string(exitCode), 1);
    WriteLine();
}

void CInstallLog::WriteLogRebootActionsNotRun(std::span<const std::string> actions) const {
    if (!actions.empty()) WriteList(IDS_LOG_REBOOTACTION_NOTRUN_TITLE, actions);
}

void CInstallLog::WriteLogRebootActionsRemoved(std::span<const std::string> actions) const {
    WriteList(IDS_LOG_REBOOTACTION_REMOVED_TITLE, actions);
}

void CInstallLog::WriteLogSelectComponent(std::span<const std::string> componentNames) const {
    WriteList(IDS_LOG_SELECTCOMPONENT_TITLE, componentNames);
}

void CInstallLog::WriteLogSelectPrinter(std::span<const LoggedSelection> printers) const {
    std::vector<std::string> lines;
    for (const LoggedSelection& printer : printers) {
        lines.push_back(printer.model + ", " + (printer.address.empty() ? printer.portName : printer.address));
    }
    WriteList(IDS_LOG_SELECTPRINTER_TITLE, lines);
}

void CInstallLog::WriteLogResultPort(std::span<const std::string> portNames) const {
    if (!portNames.empty()) WriteList(IDS_LOG_RESULTPORT_TITLE, portNames);
}

void CInstallLog::WriteLogLeftOutPort(std::span<const std::string> portNames) const {
    if (!portNames.empty()) WriteList(IDS_LOG_LEFTOUTPORT_TITLE, portNames);
}

void CInstallLog::WriteLogSkippedPort(std::span<const std::string> portNames) const {
    if (!portNames.empty()) WriteList(IDS_LOG_SKIPPEDPORT_TITLE, portNames);
}

void CInstallLog::WriteLogExistingPort(std::span<const std::string> portNames) const {
    if (!portNames.empty()) WriteList(IDS_LOG_EXISTINGPORT_TITLE, portNames);
}

void CInstallLog::WriteLogPortElsewhere(const std::string& portName, const std::string& address,
                                        const std::string& askedAddress) const {
    WriteLine(Substitute(GetResString(IDS_LOG_KEY_PORTELSEWHERE), portName));
    WriteLine(GetResString(IDS_LOG_KEY_PORTADDRESS) + "=" + address, 1);
    WriteLine(GetResString(IDS_LOG_KEY_ASKEDADDRESS) + "=" + askedAddress, 1);
    WriteLine();
}

void CInstallLog::WriteLogLeftOutPrinter(std::span<const std::string> printerNames) const {
    if (!printerNames.empty()) WriteList(IDS_LOG_LEFTOUTPRINTER_TITLE, printerNames);
}

void CInstallLog::WriteLogDeletePort(std::span<const std::string> portNames) const {
    if (!portNames.empty()) WriteList(IDS_LOG_DELETEPORT_TITLE, portNames);
}

void CInstallLog::WriteLogExecuteDriverInstaller() const {
    WriteLine(GetResString(IDS_LOG_EXECUTE_TQXN));
}

void CInstallLog::WriteLogUnlistedModel(const std::string& model) const {
    WriteLine(Substitute(GetResString(IDS_LOG_KEY_UNLISTEDMODEL), model));
}

void CInstallLog::WriteLogUnreadableAccount(const std::string& keys) const {
    WriteLine(Substitute(GetResString(IDS_LOG_KEY_ACCOUNTUNREADABLE), keys));
}

void CInstallLog::WriteLogBootListUnreadable() const {
    WriteLine(GetResString(IDS_LOG_KEY_BOOTLISTUNREADABLE));
}

void CInstallLog::WriteLogPendingError(bool withCode) const {
    CErrorRecord& error = GetErrorRecord();
    if (error.GetErrorMessage().empty()) return;
    WriteLine(error.GetErrorMessage());
    if (withCode) WriteErrorCode(error.GetErrorDetail());
    WriteLine();
    error.ClearErrorMessage();
}

void CInstallLog::WriteLogSetupCommand(const std::string& componentName, const std::string& command) const {
    WriteDebugLogLine("\r\n'" + componentName + "'\r\nCommandLine='" + command + "'\r\n");
}

void CInstallLog::WriteDebugLogLine(std::string_view text) const {
    if (debugLines_) WriteLine(text);
}

void CInstallLog::WriteLine(std::string_view text, int level) const {
    constexpr size_t kBlanksPerLevel = 4;
    // A line that waited in vain shows a file held for longer than a line: the next ones try once, until one gets
    // through, so that such a file costs the run one wait and not one for each line.
    held_ = !AppendLogLine(path_, std::string(kBlanksPerLevel * level, ' ').append(text), !held_);
}

void CInstallLog::WriteList(TextId title, std::span<const std::string> entries) const {
    WriteLine(GetResString(title));
    for (const std::string& entry : entries) WriteLine(entry, 1);
    WriteLine();
}

void CInstallLog::WriteErrorCode(const std::string& code) const {
    if (!code.empty()) WriteLine(GetResString(IDS_LOG_KEY_ERRORCODE) + "=" + code, 1);
}

void ChooseLogFile(const std::string& asked, bool keepOld) {
    CAppContext& context = GetAppContext();
    context.SetLogFile(DefaultLogFile());
    if (asked.empty()) return;
    // Windows opens no read-only file for writing. An earlier log that is not kept is removed before the first line,
    // and whether it can be is seen there.
    const DWORD error = !keepOld && IsReadOnlyFile(asked) ? ERROR_SUCCESS : ProbeLogFile(asked);
    if (error == ERROR_SUCCESS) {
        context.SetLogFile(asked);
    } else {
        const LogRefusal reason = error == ERROR_SHARING_VIOLATION ? LogRefusal::InUse : LogRefusal::CannotOpen;
        context.SetRefusedLog({asked, reason, error});
    }
}

CInstallLog& OpenInstallLog(const std::string& path) {
    std::optional<CInstallLog>& log = OpenLog::Get();
    if (log && (path.empty() || EqualsNoCase(path, log->GetPath()))) return *log;
    log.emplace(path.empty() ? GetAppContext().GetLogFile() : path);
    return *log;
}

CInstallLog& StartInstallLog(bool keepOld) {
    CAppContext& context = GetAppContext();
    if (keepOld) return OpenInstallLog(context.GetLogFile());
    // Lines after an earlier run's would be taken for this run's, by the report and by whoever reads the log.
    if (const DWORD error = RemoveOldLog(context.GetLogFile()); error != ERROR_SUCCESS) {
        if (EqualsNoCase(context.GetLogFile(), DefaultLogFile())) {
            context.SetLogAppend(true);
        } else {
            context.SetRefusedLog({context.GetLogFile(), LogRefusal::OldLogStays, error});
            context.SetLogFile(DefaultLogFile());
            if (RemoveOldLog(context.GetLogFile()) != ERROR_SUCCESS) context.SetLogAppend(true);
        }
    }
    return OpenInstallLog(context.GetLogFile());
}

CInstallLog& StartAddingInstallLog() {
    CAppContext& context = GetAppContext();
    // A file that another writer holds so that its size cannot be read still holds something.
    const std::optional<uint64_t> size = FileSize(context.GetLogFile());
    context.SetLogAppend(size ? *size > 0 : IsFile(context.GetLogFile()));
    return StartInstallLog(true);
}

void CloseInstallLog() {
    OpenLog::Release();
}

bool AppendLogLine(const std::string& path, std::string_view text, bool waitForOthers) {
    // Other PCs that log to the same file hold it for a line at a time, and others may only read meanwhile, so that
    // no line is written into another.
    const KernelHandle file = waitForOthers
                                  ? OpenTakingTurns(path, GENERIC_WRITE, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL)
                                  : OpenForWriting(path, OPEN_ALWAYS);
    return file && AppendBytes(file.Get(), std::string(text) + "\r\n");
}

bool HasAllLogTexts() {
    return GetLanguageTable().CheckAvailableLanguageId(GetAppContext().GetLanguageId()) != 0;
}

}  // namespace kw
