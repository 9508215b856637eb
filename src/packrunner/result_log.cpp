#include "packrunner/result_log.h"

#include <vector>

#include "base/csv.h"
#include "base/file.h"
#include "base/path.h"
#include "base/system.h"
#include "base/text.h"

namespace kw {

std::string ResultText(RunnerResult result) {
    return LoadOwnString(static_cast<UINT>(result));
}

std::string FormatLogTime(const SYSTEMTIME& time) {
    constexpr int kLongestText = 255;
    std::string date(kLongestText, '\0');
    std::string clock(kLongestText, '\0');
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date.data(), kLongestText);
    GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock.data(), kLongestText);
    return FieldText(date) + " " + FieldText(clock);
}

void WriteResultLog(const std::string& folder, const std::string& timeText, const QZInstCommandLine& commandLine,
                    RunnerResult result) {
    const bool good = result == RunnerResult::Started || result == RunnerResult::NotNeeded;
    std::vector<std::string> fields = {timeText,           ComputerName(),     LoggedOnUserName(),
                                       good ? "OK" : "NG", ResultText(result), commandLine.infoFilePath};
    if (commandLine.newInstallMode) fields.emplace_back("N-mode");
    const std::string line = JoinCsvLine(fields) + "\r\n";
    // Runs overlap, as those of two packages at one logon do: each waits its turn, so that no line is lost or written
    // into another. The lock outlasts the log's own second of tries while the others write.
    constexpr DWORD kTurnMilliseconds = 10000;
    const KernelHandle turn(CreateMutexA(nullptr, FALSE, "TARVO_QZINST_LOG"));
    const bool ours = turn && WaitForSingleObject(turn.Get(), kTurnMilliseconds) != WAIT_TIMEOUT;
    // Programs that show the log while it grows may read it meanwhile.
    const std::string log = JoinPath(folder, "QZInst.log");
    bool written = false;
    if (const KernelHandle file = OpenTakingTurns(log, GENERIC_WRITE, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL)) {
        written = AppendBytes(file.Get(), line);
    }
    if (ours) ReleaseMutex(turn.Get());
    if (written) return;
    // A program that holds the log and lets nobody write beside it would lose the run its line, and no box may ask
    // anybody at logon. A file of the run's own beside the log keeps the line where the log is looked for.
    const std::string aside = JoinPath(folder, "QZInst_" + std::to_string(GetCurrentProcessId()) + ".log");
    if (const KernelHandle file = OpenForWriting(aside, OPEN_ALWAYS)) static_cast<void>(AppendBytes(file.Get(), line));
}

}  // namespace kw
