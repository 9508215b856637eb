#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/thread.h"
#include "install/engine/install_list.h"
#include "install/engine/setup_protocol.h"
#include "ui/window.h"

namespace kw {

/// Posted to the owner when a run is over.
inline constexpr UINT WM_KW_STEPDONE = 0x5F4;

/// How the engine learns that a setup program is finished.
enum class Completion {
    /// By the program's report. One whose command has no "+W:" cannot report, and is finished when its process ends.
    /// One that the files beside it mark as not handing over is also watched: when its process ends without the
    /// report, the item has failed.
    Reported,
    /// By the report or by the end of the process, whichever comes first. For commands that are handed the
    /// placeholder whether they know the reports or not; the exit code is logged.
    ReportedOrEnded,
    /// It does not: the item counts as done once the program has started.
    NotAwaited,
};

/// A hidden window that walks the install list a fixed number of times and runs the setup programs that a subclass
/// picks, one at a time. Each step is a message to itself, so the thread's other windows stay alive.
///
/// Each program is told a report window of its own, so that what an earlier program or a process that it left
/// behind posts later cannot end or steer the program that runs now: such a window only logs a late report.
///
/// A run ends with exactly one of `OnRunComplete`, `OnRunStopped` and `OnRunCancelled`.
class CInstallEngine : public Window {
public:
    ~CInstallEngine() override;

    /// Shows the scenario's start message, unless the run is a continued one, and posts the first step. It can be
    /// called again after a run has ended.
    void StartEngine(HWND owner);

protected:
    /// Makes a report window the one that %INSTMSGPARAM% names.
    CInstallEngine(CInstallList& items, int passCount);

    /// Called for every item in every pass, and once per pass with null when the list is empty. To have the item's
    /// program run, call `SetSetupCommand` and return true. %INSTMSGPARAM% names the window of that program alone
    /// when it is expanded here.
    virtual bool BeginItem(InstallItem* item, int pass) = 0;
    /// The item's program has ended, or could not be started (`Failed`, with the error recorded and the exit code
    /// `Aborted`), or ended without the report that it owed (`Failed`, and logged). The engine has already stopped
    /// waiting, set the item's run mark and result, and passed the flags `Warning` and `RebootNeeded` on to the item
    /// and the run context. The run goes on unless `Stop` is called.
    virtual void OnItemDone(InstallItem& item, int pass, ReportFlags flags) = 0;
    virtual void OnItemProgress(InstallItem& /*item*/, int /*percent*/) {}
    virtual void OnChildText(const std::string& /*text*/) {}

    /// All passes are walked, or the rest must wait for a reboot (exit code `RebootRequired`).
    virtual void OnRunComplete() { Owner().Post(WM_KW_STEPDONE); }
    /// `Stop` was called.
    virtual void OnRunStopped() { Owner().Post(WM_KW_STEPDONE); }
    /// Somebody has set the exit code to `Cancelled`, and the program cannot report, or its process and the window
    /// that it named are gone. The exit code is `Cancelled`, and the item gets no `OnItemDone`.
    virtual void OnRunCancelled() { Owner().Post(WM_KW_STEPDONE); }

    WindowRef Owner() const { return owner_; }

    /// The program and its arguments, with the placeholders expanded.
    void SetSetupCommand(std::string command, Completion completion = Completion::Reported);

    /// These three take effect at the next step.
    void EndPass() { cursor_ = items_.end(); }
    void EndAllPasses();
    void Stop() { stopped_ = true; }

    // Only a run that counts its items can end early for a reboot.
    void CountPendingItems();
    void CountItemDone() { ++itemsDone_; }
    /// For `BeginItem`: the driver installer needs the item that is about to run, so a forced reboot is put off.
    void MarkDependentItem();

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class ReportWindow;

    void Step();
    void Finish(UINT message);
    bool MustRebootBeforeNextItem(bool afterDependentItem) const;

    /// Makes a new report window the one that %INSTMSGPARAM% names, unless the latest is still unused.
    void PrepareReportWindow();
    /// The window of the program about to start, or null when it could not be made.
    ReportWindow* TakeReportWindow();
    void OnReportWindowMessage(const ReportWindow& window, UINT message, WPARAM wParam, LPARAM lParam);

    void RunSetupProgram();
    /// Stops watching the item's process, which lives on. From now on only its report finishes the item.
    void StopChild(InstallItem& item);
    void StartWorker();
    void StopWorker();
    void FailStart(DWORD error);
    void OnSetupExited();
    bool HasReportWaiting() const;
    void CheckForCancel();
    void OnReport(UINT message, WPARAM wParam, LPARAM lParam);
    void FinishItem(ReportFlags flags, int result);
    void ReleaseItem();
    void CancelRun();

    CInstallList& items_;
    const int passCount_;
    WindowRef owner_;

    bool running_ = false;
    bool stopped_ = false;
    /// -1 before the first step.
    int pass_ = -1;
    decltype(items_.begin()) cursor_;
    InstallItem* current_ = nullptr;

    std::string command_;
    Completion completion_ = Completion::Reported;
    /// The current item's program has been started and its end not yet dealt with. Reports count only meanwhile.
    bool awaitingEnd_ = false;
    /// Shared with the worker, which waits for it.
    std::shared_ptr<KernelHandle> process_;
    Thread worker_;
    /// Numbers the programs, so that a late message from an earlier one's worker is recognised.
    LPARAM cookie_ = 0;
    /// One for each program started, and the last may wait for the next. They live as long as the engine, since
    /// a program may report long after its item has ended.
    std::vector<std::unique_ptr<ReportWindow>> reportWindows_;
    DWORD reportWindowError_ = ERROR_SUCCESS;

    int itemsToRun_ = 0;
    int itemsDone_ = 0;
    int inputFileItems_ = 0;
    /// The item that was started last, if the driver installer needs it.
    const InstallItem* dependentItem_ = nullptr;
    bool dependentItemIsNew_ = false;
};

}  // namespace kw
