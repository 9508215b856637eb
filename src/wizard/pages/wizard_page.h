#pragma once

#include <string>

#include "common/text_ids.h"
#include "ui/dialog.h"
#include "ui/gdi.h"
#include "wizard/controls/labels.h"
#include "wizard/res/resource.h"

namespace kw {

enum class PageResult {
    Next = IDC_NEXT,
    Back = IDC_BACK,
    Manual = IDC_MANUAL,
    Cancel = IDC_CANCEL,
    Finish = IDC_FINISH,
    /// The page or one of its controls could not be created, so the user has seen nothing.
    Unmade = -1
};

/// What the pages share: the banner, coming to the front, and the cancel question. A page has no owner window,
/// since the main frame is minimised.
class CWizardPage : public Dialog {
public:
    /// Shows the page modally.
    PageResult Run();

protected:
    explicit CWizardPage(int templateId) : Dialog(templateId) {}

    /// The first step of a page's `OnInitDialog`. It includes `ForceForeground`.
    void InitBanner(TextId title, TextId subtitle, const std::string& guide = "");
    /// Waits a second for the windows of a program that has just ended or started us, then comes to the front.
    void ForceForeground() const;

    void SetItemText(int id, TextId text) const;
    /// Shows and enables the control, or hides and disables it.
    void Offer(int id, bool offered) const;
    void EndWith(PageResult result) const { End(static_cast<int>(result)); }

    enum class Stage { Choosing, Installing };
    /// True when the user wants to quit.
    bool ConfirmCancel(Stage stage) const;

    /// A text file of the folder SLA for the display language, such as "KWFIN"; empty when it is missing.
    static std::string ReadPageText(const char* name);
    /// Starts the image's own clean-up program, if it has one. With `reboot`, that also restarts the system.
    static bool StartEraser(bool reboot = false);

    /// No page has an OK button.
    void OnOK() override {}

private:
    CWhiteLabel banner_;
    CWhiteLabel title_;
    CWhiteLabel subtitle_;
    Font titleFont_;
};

}  // namespace kw
