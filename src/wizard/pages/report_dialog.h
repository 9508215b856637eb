#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/os_version.h"
#include "ui/dialog.h"

namespace kw {

/// How many bytes of text the report's box holds on this kind of system; nothing where that is beyond any log.
std::optional<size_t> ReportBoxCapacity(OsKind kind);
/// The whole log when it fits, else `note`, an empty line and as much of the log's end as fits with them, from the
/// start of a line where one is near enough.
std::string FitReportText(std::string_view log, std::optional<size_t> capacity, std::string_view note);

/// Shows the run's log, or its end where the box cannot hold it all. Save copies the whole log file, which may hold
/// earlier runs too.
class CReportDialog : public Dialog {
public:
    CReportDialog(HWND owner, std::string text, std::string logFile);

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnOK() override;

    void ShowReportText() const;
    void OnClipboard() const;
    void SaveReport() const;

    std::string text_;
    std::string logFile_;
};

}  // namespace kw
