#pragma once

#include <string>

#include "ui/dialog.h"

namespace kw {

/// Shows the run's log. Save copies the whole log file, which may hold earlier runs too.
class CReportDialog : public Dialog {
public:
    CReportDialog(HWND owner, std::string text, std::string logFile);

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnOK() override;

    void OnClipboard() const;
    void SaveReport() const;

    std::string text_;
    std::string logFile_;
};

}  // namespace kw
