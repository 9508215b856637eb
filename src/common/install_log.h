// The plain-text log of a run. The file is opened for each line, so that the log survives a crash or a reboot, and
// a line that cannot be written is dropped.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_ids.h"

namespace kw {

struct LoggedPrinter {
    std::string name;
    std::string driver;
    std::string languageMonitor;
    std::string port;
    std::string share;
};

/// What the print spooler has, for the debug lists of the header.
struct SpoolerSnapshot {
    std::vector<LoggedPrinter> printers;
    std::vector<std::string> ports;
    std::vector<std::string> monitors;
};

struct LoggedItem {
    std::string componentName;
    std::string setupCommand;
    /// A name of the language table.
    std::string language;
    /// An after-reboot action is logged by its command, and its success only with debug lines on.
    bool isAfterRebootAction = false;
    bool askedForReboot = false;
    int resultCode = 0;
};

/// A printer that was picked in quick mode.
struct LoggedSelection {
    std::string model;
    std::string address;
    /// Stands in for an empty address.
    std::string portName;
};

class CInstallLog {
public:
    explicit CInstallLog(std::string path);

    const std::string& GetPath() const { return path_; }

    /// Also sets the run's start time. `querySpooler` is called only with debug lines on.
    void WriteLogHeader(SpoolerSnapshot (*querySpooler)()) const;
    /// Where the log was asked to be and why it is not, when it is not. The header has it below its title.
    void WriteLogRefusal() const;
    void WriteLogFinish() const;
    /// A continued run that this logon did not carry on, and why.
    void WriteLogNotContinued(std::string_view reason) const;
    /// A continued run that ended for good as a user without the rights to remove its stored account and its mark,
    /// which stay for the next run of an administrator.
    void WriteLogContinuationLeft() const;
    /// What an earlier run had registered to go on after a reboot, and which can never go on, was taken back.
    void WriteLogContinuationTakenBack(const std::string& scenarioCopy) const;
    /// The run's summary record could not be written to that file, for the system's reason `error`.
    void WriteLogSummaryDropped(const std::string& summaryPath, DWORD error) const;

    void WriteLogItemComplete(const LoggedItem& item) const;
    /// The item's program was started, and what it installs is no longer the run's to tell.
    void WriteLogItemStarted(const LoggedItem& item) const;
    void WriteLogInstallFailed(const LoggedItem& item) const;
    /// A program that was not bound to report, such as an after-reboot action, has ended with this code.
    void WriteLogProgramEnded(const LoggedItem& item, int exitCode) const;
    /// A program that owed its report has ended without it.
    void WriteLogNoReport(const LoggedItem& item, int exitCode) const;
    /// A report came to the window of the item's program once the item had ended, and changed nothing.
    void WriteLogStrayReport(const LoggedItem& item, DWORD flags, int code) const;
    /// After-reboot actions that no continued run will carry out, and those that an earlier run left, which are
    /// taken away unrun. The first writes nothing for an empty list.
    void WriteLogRebootActionsNotRun(std::span<const std::string> actions) const;
    void WriteLogRebootActionsRemoved(std::span<const std::string> actions) const;
    void WriteLogSelectComponent(std::span<const std::string> componentNames) const;
    void WriteLogSelectPrinter(std::span<const LoggedSelection> printers) const;
    /// These five write nothing for an empty list.
    void WriteLogResultPort(std::span<const std::string> portNames) const;
    void WriteLogLeftOutPort(std::span<const std::string> portNames) const;
    /// The ports that are not for this system.
    void WriteLogSkippedPort(std::span<const std::string> portNames) const;
    /// The ports that were there before and are used as they are.
    void WriteLogExistingPort(std::span<const std::string> portNames) const;
    void WriteLogLeftOutPrinter(std::span<const std::string> printerNames) const;
    void WriteLogDeletePort(std::span<const std::string> portNames) const;
    /// A port that was there before prints to another address than the one that was asked for.
    void WriteLogPortElsewhere(const std::string& portName, const std::string& address,
                               const std::string& askedAddress) const;
    void WriteLogExecuteDriverInstaller() const;
    /// A model of the description that the model table does not know, and that no one can therefore choose.
    void WriteLogUnlistedModel(const std::string& model) const;
    /// `keys` name the fields of the scenario's other account that cannot be unscrambled: they were scrambled with
    /// other keys than ours, or are damaged.
    void WriteLogUnreadableAccount(const std::string& keys) const;
    /// The system's list of renames at the next boot cannot be read, so the run cannot be continued after one.
    void WriteLogBootListUnreadable() const;

    /// Writes the error record's message, if it holds one, and clears it.
    void WriteLogPendingError(bool withCode) const;
    /// Written only when the registry's `OutputLevel` asks for debug lines.
    void WriteDebugLogLine(std::string_view text) const;
    /// A debug line.
    void WriteLogSetupCommand(const std::string& componentName, const std::string& command) const;

private:
    void WriteLine(std::string_view text = "", int level = 0) const;
    void WriteList(TextId title, std::span<const std::string> entries) const;
    void WriteSpoolerLists(const SpoolerSnapshot& spooler) const;
    void WriteErrorCode(const std::string& code) const;
    void WriteProgramEnd(TextId title, const LoggedItem& item, int exitCode) const;

    std::string path_;
    bool debugLines_;
    /// The last line could not be written.
    mutable bool held_ = false;
};

/// The log of a run whose scenario names none, and where a log goes that cannot be where it was asked for.
inline constexpr char kDefaultLogFile[] = "INTQXN.LOG";

/// Makes `asked` the run's log file when it can be opened for writing, or is a read-only file that `StartInstallLog`
/// is to remove. A writer that holds it, such as another PC that writes a line, is waited for as long as the
/// summary's lock waits. Otherwise, and when nothing is asked, the log file is the default one in the temporary
/// folder, and the run context keeps why. `keepOld` is as for `StartInstallLog`.
void ChooseLogFile(const std::string& asked, bool keepOld);

/// The open log. Another path replaces it; without one, a log that is not open yet takes the run's log file.
CInstallLog& OpenInstallLog(const std::string& path = "");
/// Opens the run's log file for a run that begins, not one that goes on. Unless `keepOld`, the earlier file is removed
/// first, also a read-only one; when it stays, the log falls back as `ChooseLogFile` says, and when even the default
/// file stays, the run is appended to it below a separator.
CInstallLog& StartInstallLog(bool keepOld);
/// Opens the run's log file for a start that installs nothing, which adds its record after what the file holds and
/// never removes or shortens it: several PCs may share a log, and another one may still be writing its run there.
/// The header's separator line goes only after earlier content, so a new or empty log begins with the header.
CInstallLog& StartAddingInstallLog();
void CloseInstallLog();

/// Appends the text and CR LF, creating the file where it is missing. With `waitForOthers`, a writer that holds the
/// file is waited for as `OpenTakingTurns` waits.
bool AppendLogLine(const std::string& path, std::string_view text, bool waitForOthers = true);

/// False for a language whose files are older than some of the log's texts.
bool HasAllLogTexts();

}  // namespace kw
