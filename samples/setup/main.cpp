// A setup program that installs nothing but speaks the engine's whole protocol, for the demo and the tests.
//
// "+W:" and "+M:" say where it reports; they may stand anywhere, also inside /z"...". The switches, which begin with
// "/" or "-", are steps that it takes in the order given. Other words are ignored.
//
//   /record FILE         appends its arguments to the file, as one line
//   /copy FROM TO        copies a file, such as the driver installer's input file
//   /action COMMAND      adds a command to "KWActReb.ini" in the temporary folder, to be run after the reboot
//   /progress PERCENT    reports progress
//   /text TEXT           sends a status text
//   /stoppable           tells the engine where to ask it to stop
//   /release             tells the engine not to watch its process any longer
//   /waitfile FILE       waits until the file exists
//   /waitevent NAME      waits until the named event is set
//   /waitclosed          waits until the window that it reports to is gone, as a program that takes over from the
//                        wizard may wait for the wizard to close
//   /sleep MILLISECONDS
//   /report FLAGS CODE   reports its end, with hexadecimal flags and a decimal code, and goes on
//   /exit                ends at once, without a report
//
// After the last step it reports success, unless it has reported already. A request to stop ends any wait, and it
// reports "cancelled". After a step that fails or lacks a value it reports "failed", with the step's number as code.

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "../switches.h"
#include "base/file.h"
#include "base/message_loop.h"
#include "base/path.h"
#include "base/process.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/install_log.h"
#include "install/engine/setup_protocol.h"
#include "install/scenario/reboot_actions.h"
#include "ui/window.h"

namespace kw {
namespace {

constexpr UINT kStopMessage = WM_APP + 1;
constexpr DWORD kPollMilliseconds = 20;

using Values = std::span<const std::string>;

bool AddRebootAction(const std::string& command) {
    const std::string path = TempFolder() + kRebootActionFile;
    const int count = ToInt(ReadProfileValue(path, kRebootActionSection, "Num").value_or("")) + 1;
    return WriteProfileValue(path, kRebootActionSection, "Num", std::to_string(count)) &&
           WriteProfileValue(path, kRebootActionSection, Format("Action%d", count), command);
}

class SampleSetup : public Window {
public:
    void Run() {
        const std::vector<std::string> words = SplitArguments(arguments_);
        int number = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            const Step* step = FindStep(words[i]);
            if (!step) continue;
            ++number;
            const Values values = Values(words).subspan(i + 1);
            if (values.size() < step->valueCount || !step->take(values)) return End(ReportFlag::Failed, number);
            if (stopAsked_) return End(ReportFlag::Cancelled, 0);
            i += step->valueCount;
        }
        End({}, 0);
    }

private:
    struct Step {
        const char* name;
        size_t valueCount;
        std::function<bool(Values)> take;
    };

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kStopMessage && wParam == 1) stopAsked_ = true;
        return Window::OnMessage(message, wParam, lParam);
    }

    const Step* FindStep(const std::string& word) const {
        for (const Step& step : steps_) {
            if (FindAnyOf(word, "/-") == 0 && EqualsNoCase(word.substr(1), step.name)) return &step;
        }
        return nullptr;
    }

    /// A program that is run by hand has nobody to tell, which is no failure.
    bool Tell(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return !engine_ || engine_.Post(message, wParam, lParam);
    }

    bool Report(DWORD flags, int code) {
        reported_ = true;
        return Tell(doneMessage_, flags, code);
    }

    void End(ReportFlag flag, int code) {
        if (!reported_) Report(static_cast<DWORD>(flag), code);
    }

    bool SendText(std::string text) const {
        COPYDATASTRUCT data{0, static_cast<DWORD>(text.size() + 1), text.data()};
        if (engine_) engine_.Send(WM_COPYDATA, reinterpret_cast<WPARAM>(Handle()), reinterpret_cast<LPARAM>(&data));
        return true;
    }

    bool OfferStop() {
        return (Handle() || Create({.title = "Sample setup"})) &&
               Tell(WM_KW_ITEMSTATUS, reinterpret_cast<WPARAM>(Handle()), kStopMessage);
    }

    bool WaitUntil(const std::function<bool()>& condition) const {
        for (PumpMessages(); !stopAsked_ && !condition(); PumpMessages()) Sleep(kPollMilliseconds);
        return true;
    }

    bool WaitForEvent(const std::string& name) const {
        const KernelHandle event(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
        return event && WaitUntil([&] { return WaitForSingleObject(event.Get(), 0) == WAIT_OBJECT_0; });
    }

    bool Pause(DWORD milliseconds) const {
        return WaitUntil([&, start = GetTickCount()] { return GetTickCount() - start >= milliseconds; });
    }

    const std::string arguments_ = ArgumentText(GetCommandLineA());
    const WindowRef engine_{static_cast<HWND>(ULongToHandle(NumberAfter(arguments_, kWindowSwitch)))};
    const UINT doneMessage_ = NumberAfter(arguments_, kMessageSwitch);
    bool reported_ = false;
    bool stopAsked_ = false;

    const std::vector<Step> steps_ = {
        {"record", 1, [this](Values v) { return AppendLogLine(v[0], arguments_); }},
        {"copy", 2, [](Values v) { return CopyFileA(v[0].c_str(), v[1].c_str(), FALSE) != FALSE; }},
        {"action", 1, [](Values v) { return AddRebootAction(v[0]); }},
        {"progress", 1, [this](Values v) { return Tell(WM_KW_ITEMPROGRESS, ToInt(v[0])); }},
        {"text", 1, [this](Values v) { return SendText(v[0]); }},
        {"stoppable", 0, [this](Values) { return OfferStop(); }},
        {"release", 0, [this](Values) { return Tell(WM_KW_RELEASEWAIT); }},
        {"waitfile", 1, [this](Values v) { return WaitUntil([&] { return PathExists(v[0]); }); }},
        {"waitevent", 1, [this](Values v) { return WaitForEvent(v[0]); }},
        {"waitclosed", 0, [this](Values) { return WaitUntil([&] { return !IsWindow(engine_.Handle()); }); }},
        {"sleep", 1, [this](Values v) { return Pause(ToInt(v[0])); }},
        {"report", 2, [this](Values v) { return Report(ParseHex(v[0]), ToInt(v[1])); }},
        {"exit", 0, [](Values) -> bool { ExitProcess(0); }},
    };
};

}  // namespace
}  // namespace kw

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    kw::SampleSetup().Run();
    return 0;
}
