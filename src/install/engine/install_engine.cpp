#include "install/engine/install_engine.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/message_loop.h"
#include "base/process.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/error_record.h"
#include "common/run_process.h"
#include "install/engine/info_message.h"
#include "install/engine/setup_command.h"
#include "install/scenario/scenario_document.h"

namespace kw {
namespace {

constexpr UINT WM_KW_NEXTITEM = 0x52C;
constexpr UINT WM_KW_RUNITEM = 0x52D;
constexpr UINT WM_KW_RUNDONE = 0x52E;
constexpr UINT WM_KW_RUNSTOPPED = 0x52F;
/// From the worker. lParam: the cookie.
constexpr UINT WM_KW_SETUPEXITED = 0x55E;

constexpr int kStartErrorPlace = 30;
constexpr DWORD kPauseMilliseconds = 1000;
constexpr UINT_PTR kCancelTimer = 1;
constexpr UINT kCancelPollMilliseconds = 200;

bool CanReport(std::string_view command) {
    return Contains(command, kWindowSwitch);
}

/// The files beside the program say that it does not hand over, so its process ends only after its report.
bool IsWatched(std::string_view command) {
    return ProbeSetupKind(command) > kHandOverSetupKind;
}

int ExitCodeOf(HANDLE process) {
    DWORD code = 0;
    return GetExitCodeProcess(process, &code) ? static_cast<int>(code) : 0;
}

std::string TextOf(const COPYDATASTRUCT* data) {
    return data && data->lpData ? FieldText({static_cast<const char*>(data->lpData), data->cbData}) : "";
}

/// Of several components that the driver installer needs, the first gets its reboot before the others run.
bool IsFirstOfSeveralDependants(const InstallItem& item) {
    const std::vector<std::string> names = SplitString(GetAppContext().GetDependTQXNComponent(), ',');
    return names.size() >= 2 && EqualsNoCase(item.Key(), kInstallSection + names.front());
}

}  // namespace

/// Looks to a setup program as the engine's window always has, and hands what comes to it to the engine, which
/// knows whether the program that was told it still runs.
class CInstallEngine::ReportWindow : public Window {
public:
    ReportWindow(CInstallEngine& engine, LPARAM cookie) : engine_(engine), cookie_(cookie) {
        made_ = Create({.title = "Kitwrt", .parent = GetAppContext().GetMainWindow()});
    }

    bool IsMade() const { return made_; }
    /// That of the program that is told this window.
    LPARAM Cookie() const { return cookie_; }

    /// The item whose program was told this window; none while the window waits for its program.
    std::optional<LoggedItem> item;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_KW_ITEMDONE:
            case WM_KW_ITEMPROGRESS:
            case WM_KW_ITEMSTATUS:
            case WM_KW_RELEASEWAIT: engine_.OnReportWindowMessage(*this, message, wParam, lParam); return 0;
            case WM_COPYDATA: engine_.OnReportWindowMessage(*this, message, wParam, lParam); break;
        }
        return Window::OnMessage(message, wParam, lParam);
    }

    CInstallEngine& engine_;
    const LPARAM cookie_;
    bool made_ = false;
};

CInstallEngine::CInstallEngine(CInstallList& items, int passCount) : items_(items), passCount_(passCount) {
    CAppContext& context = GetAppContext();
    if (!Create({.title = "Kitwrt", .parent = context.GetMainWindow()})) return;
    context.SetEngineWindow(Handle());
    context.SetEngineMessage(WM_KW_ITEMDONE);
    PrepareReportWindow();
}

CInstallEngine::~CInstallEngine() {
    StopWorker();
}

void CInstallEngine::StartEngine(HWND owner) {
    const std::vector<GenericEntry>& generics = GetScenario().Records().generics;
    if (!generics.empty() && !GetAppContext().GetRunFlags().continued) {
        ShowInfoMessage(ExpandForSection(generics.back().startMessage, generics.back().section));
    }
    owner_ = WindowRef(owner);
    running_ = true;
    stopped_ = false;
    pass_ = -1;
    cursor_ = items_.end();
    current_ = nullptr;
    if (Post(WM_KW_NEXTITEM)) return;

    // Without its window the engine can take no step, and the owner would wait for ever.
    GetAppContext().SetExitCode(ExitCode::Aborted);
    OnRunStopped();
}

void CInstallEngine::SetSetupCommand(std::string command, Completion completion) {
    command_ = std::move(command);
    completion_ = completion;
}

void CInstallEngine::StopChild(InstallItem& item) {
    item.ended = true;
    StopWorker();
}

void CInstallEngine::EndAllPasses() {
    pass_ = passCount_ - 1;
    EndPass();
}

void CInstallEngine::CountPendingItems() {
    for (const InstallItem& item : items_) {
        if (!item.IsPending()) continue;
        ++itemsToRun_;
        if (ItemNeedsInputFile(item)) ++inputFileItems_;
    }
}

void CInstallEngine::MarkDependentItem() {
    dependentItem_ = current_;
    dependentItemIsNew_ = true;
}

LRESULT CInstallEngine::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KW_NEXTITEM: Step(); return 0;
        case WM_KW_RUNITEM: RunSetupProgram(); return 0;
        case WM_KW_RUNDONE: OnRunComplete(); return 0;
        case WM_KW_RUNSTOPPED: OnRunStopped(); return 0;
        case WM_KW_SETUPEXITED:
            if (awaitingEnd_ && lParam == cookie_) OnSetupExited();
            return 0;
        case WM_TIMER:
            if (awaitingEnd_) CheckForCancel();
            return 0;
    }
    return Window::OnMessage(message, wParam, lParam);
}

// Report windows

void CInstallEngine::PrepareReportWindow() {
    if (!reportWindows_.empty() && reportWindows_.back()->Cookie() > cookie_) return;
    auto window = std::make_unique<ReportWindow>(*this, cookie_ + 1);
    if (!window->IsMade()) {
        reportWindowError_ = GetLastError();
        return;
    }
    GetAppContext().SetEngineWindow(window->Handle());
    reportWindows_.push_back(std::move(window));
}

CInstallEngine::ReportWindow* CInstallEngine::TakeReportWindow() {
    ReportWindow* window = reportWindows_.empty() ? nullptr : reportWindows_.back().get();
    if (!window || window->Cookie() != cookie_) return nullptr;
    window->item = ToLoggedItem(*current_);
    return window;
}

void CInstallEngine::OnReportWindowMessage(const ReportWindow& window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool isCurrent = awaitingEnd_ && window.Cookie() == cookie_;
    // A program whose command has no "+W:" was told no window, so what comes to its window is not its own.
    if (isCurrent && CanReport(command_)) {
        if (message != WM_COPYDATA) return OnReport(message, wParam, lParam);
        return OnChildText(TextOf(reinterpret_cast<const COPYDATASTRUCT*>(lParam)));
    }
    // Such as a second report, or one from a process that an ended program has left running. Once the run is over,
    // its log may be closed by the finish block, which stays the last word.
    if (!isCurrent && message == WM_KW_ITEMDONE && window.item && running_) {
        OpenInstallLog().WriteLogStrayReport(*window.item, static_cast<DWORD>(wParam), static_cast<int>(lParam));
    }
}

// The passes

void CInstallEngine::Step() {
    if (!running_) return;
    // Also after the last item of the last pass: a stopped run is not complete, and keeps the exit code that says why.
    if (stopped_) return Finish(WM_KW_RUNSTOPPED);
    CAppContext& context = GetAppContext();
    if (cursor_ == items_.end()) {
        if (++pass_ == passCount_) {
            const bool reboot = context.IsRebootRequired() && context.IsForceReboot() && context.IsForcedRebootAtEnd();
            if (reboot) context.SetExitCode(ExitCode::RebootRequired);
            return Finish(WM_KW_RUNDONE);
        }
        cursor_ = items_.begin();
    }
    if (MustRebootBeforeNextItem(std::exchange(dependentItemIsNew_, false))) {
        context.SetExitCode(ExitCode::RebootRequired);
        return Finish(WM_KW_RUNDONE);
    }

    current_ = cursor_ == items_.end() ? nullptr : &*cursor_++;
    if (current_) PrepareReportWindow();
    Post(BeginItem(current_, pass_) && current_ ? WM_KW_RUNITEM : WM_KW_NEXTITEM);
}

void CInstallEngine::Finish(UINT message) {
    running_ = false;
    Post(message);
}

bool CInstallEngine::MustRebootBeforeNextItem(bool afterDependentItem) const {
    const CAppContext& context = GetAppContext();
    if (itemsDone_ == 0 || itemsDone_ >= itemsToRun_) return false;
    if (context.IsRebootBeforeRest()) return true;
    if (!context.IsRebootRequired() || !context.IsForceReboot()) return false;
    // The driver installer is to follow the components that it needs without a reboot in between.
    if (!dependentItem_ || inputFileItems_ == 0) return true;
    return afterDependentItem && IsFirstOfSeveralDependants(*dependentItem_);
}

// One setup program

void CInstallEngine::RunSetupProgram() {
    if (!running_ || !current_) return;
    if (current_ != dependentItem_) dependentItem_ = nullptr;
    current_->ended = false;
    current_->stopWindow = nullptr;
    current_->stopMessage = 0;
    awaitingEnd_ = true;
    ++cookie_;
    // Without a window of its own, the program would report to an earlier one's.
    if (!TakeReportWindow()) return FailStart(reportWindowError_);

    KernelHandle process = StartProcess(SetupProgramPath(command_), CommandArgumentsPart(command_));
    if (!process) return FailStart(GetLastError());
    if (completion_ == Completion::NotAwaited) return FinishItem({}, 0);

    process_ = std::make_shared<KernelHandle>(std::move(process));
    SetTimer(Handle(), kCancelTimer, kCancelPollMilliseconds, nullptr);
    if (!CanReport(command_) || completion_ == Completion::ReportedOrEnded || IsWatched(command_)) StartWorker();
}

void CInstallEngine::StartWorker() {
    worker_ = Thread([process = process_, engine = WindowRef(Handle()), cookie = cookie_] {
        if (WaitPumping(process->Get(), WM_KW_STOPWAIT)) engine.Post(WM_KW_SETUPEXITED, 0, cookie);
    });
    if (!worker_) FailStart(GetLastError());
}

void CInstallEngine::StopWorker() {
    // The post fails both for a thread that has no queue yet and for one that has ended.
    while (worker_ && !PostThreadMessageA(worker_.Id(), WM_KW_STOPWAIT, 0, 0)) {
        if (worker_.Wait(kPauseMilliseconds)) break;
    }
    worker_ = {};
}

void CInstallEngine::FailStart(DWORD error) {
    GetErrorRecord().SetError(Error::Execute,
                              "'" + SetupProgramPath(command_) + " " + Trim(CommandArgumentsPart(command_)) + "'");
    GetErrorRecord().SetErrorDetail(kStartErrorPlace, static_cast<int>(error));
    GetAppContext().SetWarningFlag();
    if (GetAppContext().GetExitCode() != ExitCode::Cancelled) GetAppContext().SetExitCode(ExitCode::Aborted);
    FinishItem({static_cast<DWORD>(ReportFlag::Failed)}, 0);
}

void CInstallEngine::OnSetupExited() {
    if (!CanReport(command_)) return FinishItem({}, 0);
    // The program has said that its process may end first.
    if (current_->ended) return;
    // A report that the program posted as it ended may still be on its way.
    Sleep(kPauseMilliseconds);
    if (HasReportWaiting()) return;
    const int exitCode = ExitCodeOf(process_->Get());
    const LoggedItem item = ToLoggedItem(*current_);
    if (completion_ == Completion::ReportedOrEnded) {
        OpenInstallLog().WriteLogProgramEnded(item, exitCode);
        return FinishItem({}, exitCode);
    }
    OpenInstallLog().WriteLogNoReport(item, exitCode);
    FinishItem({static_cast<DWORD>(ReportFlag::Failed)}, exitCode);
}

bool CInstallEngine::HasReportWaiting() const {
    MSG message;
    return PeekMessageA(&message, reportWindows_.back()->Handle(), WM_KW_ITEMDONE, WM_KW_ITEMDONE, PM_NOREMOVE) !=
           FALSE;
}

void CInstallEngine::CheckForCancel() {
    if (GetAppContext().GetExitCode() != ExitCode::Cancelled) return;
    // A running program that can report is let finish, so that its result is not lost. After a hand-over, only the
    // window that the second process has named shows that it runs.
    const bool runs = WaitForSingleObject(process_->Get(), 0) != WAIT_OBJECT_0 || IsWindow(current_->stopWindow);
    if (!CanReport(command_) || !runs) CancelRun();
}

void CInstallEngine::OnReport(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KW_ITEMDONE: FinishItem({static_cast<DWORD>(wParam)}, static_cast<int>(lParam)); break;
        case WM_KW_ITEMPROGRESS: OnItemProgress(*current_, static_cast<int>(wParam)); break;
        case WM_KW_RELEASEWAIT: StopChild(*current_); break;
        case WM_KW_ITEMSTATUS:
            current_->stopWindow = reinterpret_cast<HWND>(wParam);
            current_->stopMessage = static_cast<UINT>(lParam);
            break;
    }
}

void CInstallEngine::FinishItem(ReportFlags flags, int result) {
    ReleaseItem();
    current_->runMark = true;
    current_->result = result;
    if (flags.Has(ReportFlag::Warning)) GetAppContext().SetWarningFlag();
    if (flags.Has(ReportFlag::RebootNeeded)) {
        GetAppContext().SetRebootRequired();
        current_->askedForReboot = true;
    }
    OnItemDone(*current_, pass_, flags);
    Post(WM_KW_NEXTITEM);
}

void CInstallEngine::ReleaseItem() {
    awaitingEnd_ = false;
    KillTimer(Handle(), kCancelTimer);
    StopChild(*current_);
    process_.reset();
}

void CInstallEngine::CancelRun() {
    ReleaseItem();
    running_ = false;
    GetAppContext().SetExitCode(ExitCode::Cancelled);
    Sleep(kPauseMilliseconds);
    OnRunCancelled();
}

}  // namespace kw
