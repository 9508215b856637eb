#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "common/app_context.h"
#include "common/key_table_reader.h"
#include "common/run_end.h"
#include "install/description/setup_description.h"
#include "install/engine/install_engine.h"
#include "ui/window.h"
#include "wizard/pages/progress_page.h"
#include "wizard/pages/wizard_page.h"

namespace kw {

// The messages by which a mode controller goes from one page to the next.
inline constexpr UINT WM_KW_LICENSEPAGE = 0x590;
inline constexpr UINT WM_KW_COMPONENTPAGE = 0x591;
inline constexpr UINT WM_KW_QUICKLICENSEPAGE = 0x592;
inline constexpr UINT WM_KW_PRINTERPAGE = 0x593;
inline constexpr UINT WM_KW_SCENARIORUN = 0x594;

/// Where the wizard could not make a window, as the error code in the log tells it.
enum class UnmadeWindow { StartUp = kStartUpPlace, Page = 41 };

/// Tells the user that the wizard cannot make its windows, and records that as the run's error: the run is aborted.
void RecordUnmadeWindow(UnmadeWindow place);

/// Gives the pending error the code of a refusal at the start, unless it has a code of its own, so that the log
/// tells where the run stopped.
void MarkStartRefusal();

/// Writes the record of a run that ends with `code`, as every ending but the reboot to go on does: the log's finish
/// block, which tells the pending error with its code, and with `LogSummary=ON` the summary record. The log must
/// have been begun. The error stays pending, for a box that tells it afterwards.
void WriteRunRecord(ExitCode code);

/// Records a run that the end of the Windows session (a logoff or shutdown) ends before its own end, as failed:
/// the system ends the program once the message about it has been answered. A continued run that is still registered
/// for the next logon only notes that it did not go on now.
void RecordSessionEnd();

/// The base of the mode controllers: a hidden window that shows the pages of a mode, starts its installer and ends
/// the run.
class CWizardStep : public Window {
public:
    /// Throws when the window cannot be created.
    CWizardStep();

    virtual void Start() = 0;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    /// False when the user did not agree, or when the page could not be made; the program is then closing.
    bool ShowLicensePage();
    /// Ends the run after a page that could not be made, with the log's finish block and the summary record, but
    /// without the finish page, which the user could not see either.
    void AbortForUnmadePage();
    /// Ends the run without the finish page, as a refusal or a Cancel before the install does, with the run's record
    /// unless it has been written.
    void EndWithRecord(ExitCode code);
    /// Writes the run's record for `code` unless it has been written, and leaves the program open.
    void RecordEnd(ExitCode code);
    /// Ends, in its log and summary, a continued run that ends for good before it has installed anything, and closes
    /// the program. The error record says why.
    void EndContinuedRunAtStart(ExitCode code);
    /// A value of the catalogue's [Generic] section; empty when it is absent.
    static std::string ReadCatalogSetting(const char* key);
    /// Records why a scenario or description could not be loaded, unless a more exact error is pending.
    static void RecordLoadError(const CIniKeyTableReader& file);

    /// Loads KW.DSC and marks the items that the run mode offers. When that fails, the error has been shown and the
    /// program is closing.
    [[nodiscard]] bool LoadDescription();
    const CSetupDescription& Description() const { return *description_; }

    /// Opens the progress page and runs the scenario installer on the current records.
    void StartScenarioInstaller();

private:
    void FinishInstall();
    /// With the log's finish block and the summary record: the user has been told why, or could not be shown it.
    void EndWithoutFinishPage();

    std::unique_ptr<CSetupDescription> description_;
    std::unique_ptr<CInstallProgressPage> progressPage_;
    bool finished_ = false;
    bool withoutFinishPage_ = false;
};

}  // namespace kw
