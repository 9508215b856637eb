// QZInst.log, which gets one line for each run.
#pragma once

#include <windows.h>

#include <string>

#include "packrunner/command_line.h"
#include "packrunner/resource.h"

namespace kw {

/// Each value is the id of its text.
enum class RunnerResult : UINT {
    Started = IDS_RESULT_STARTED,
    NotNeeded = IDS_RESULT_NOT_NEEDED,
    NoInfoFile = IDS_RESULT_NO_INFO_FILE,
    WrongFormat = IDS_RESULT_WRONG_FORMAT,
    InvalidInfo = IDS_RESULT_INVALID_INFO,
    Declined = IDS_RESULT_DECLINED,
    CopyFailed = IDS_RESULT_COPY_FAILED,
    ExtractionFailed = IDS_RESULT_EXTRACTION_FAILED,
    AppsRunning = IDS_RESULT_APPS_RUNNING,
    StartFailed = IDS_RESULT_START_FAILED,
    SyntaxError = IDS_RESULT_SYNTAX_ERROR,
    OldProduct = IDS_RESULT_OLD_PRODUCT,
    UnsupportedSystem = IDS_RESULT_UNSUPPORTED_SYSTEM,
    InstallRunning = IDS_RESULT_INSTALL_RUNNING,
};

std::string ResultText(RunnerResult result);

/// The date in its short form and the time without seconds, as the user's locale writes them.
std::string FormatLogTime(const SYSTEMTIME& time);

/// Appends the run's line to QZInst.log in `folder`. Where that cannot be written, the line goes into QZInst_PID.log
/// beside it, PID being the runner's process id. A log that cannot be written does not stop the run.
void WriteResultLog(const std::string& folder, const std::string& timeText, const QZInstCommandLine& commandLine,
                    RunnerResult result);

}  // namespace kw
