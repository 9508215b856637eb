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
    // Runs overlap, as those of two packages at one logon do: each waits while another writes, so that no line is
    // lost or written into another.
    if (const KernelHandle log =
            OpenTakingTurns(JoinPath(folder, "QZInst.log"), GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL)) {
        static_cast<void>(AppendBytes(log.Get(), JoinCsvLine(fields) + "\r\n"));
    }
}

}  // namespace kw
