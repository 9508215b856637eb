#include "install/bindings/port_library.h"

#include <algorithm>

#include "base/path.h"
#include "base/text.h"
#include "base/thread.h"
#include "common/messages.h"
#include "install/bindings/spooler.h"
#include "support/driver.h"
#include "support/port_monitor.h"
#include "support/run_context.h"

namespace kw::test {
namespace {

constexpr char kAbsentMonitor[] = "[SilentAddPort.0]\nMonitorName=Absent\nDLLName=absent.dll\n";

/// For a process of `OnEachWindows`: the library reads the file beside the running program.
void StartRunWithIni(const std::string& ini, const std::string& language = "ENGLISH") {
    PutFile(ProgramFolder() + "KW.INI", ini);
    StartRun(language);
}

/// The port's name, or "error N".
std::string Create(const std::string& type, const std::string& protocol, const std::string& address) {
    const CreatedPort port =
        CPortLibrary().CreatePrinterPort(PortBlock(protocol, address, "", type), type, {"YES", "second"});
    return port.result == 0 ? port.name : Format("error %d", port.result) + port.name;
}

}  // namespace

TEST_CASE("a port's type and protocol choose how it is made") {
    OnEachWindows({"winxp"}, [](const std::string&) {
        const PortMonitor maker("Maker"), tcp(kStandardTcpMonitor);
        StartRunWithIni(maker.IniSection());
        const std::string folder = CurrentFolder();

        CHECK(Create("Maker", "tcpf", "a") == "KW_a");
        CHECK(ListContainsNoCase(maker.PortValues("KW_a"), "QueueName=second"));
        CHECK(Create("Maker", "IPP", "b") == "KW_b");
        CHECK(ListContainsNoCase(maker.PortValues("KW_b"), "IPPUserName=second"));
        CHECK(Create("TCPAUTO", "TCPF", "c") == "KW_c");
        CHECK(Create(kStandardTcpMonitor, "tcpf", "d") == "d@");
        CHECK(Create("OSStandardTCP", "", "e") == "e@");
        CHECK(Create("TCPAUTO", "UNC", "\\\\server\\f") == "\\\\server\\f");
        CHECK(SpoolerHasPort("\\\\server\\f"));
        CHECK(Create("Maker", "LPR", "g") == "error 1003");
        CHECK(Create(kStandardTcpMonitor, "IPP", "h") == "error 1003");
        CHECK(Create("Unknown", "TCPF", "i") == "error 1003");

        maker.FailWith(4711);
        CHECK(Create("Maker", "TCPF", "j") == "error 4711");
        CHECK(Create("TCPAUTO", "TCPF", "k") == "k@");
        // Once the user has cancelled, what the maker's monitor did not make is not made in another way.
        const auto cancelled = [] { return true; };
        CHECK(
            CPortLibrary().CreatePrinterPort(PortBlock("TCPF", "l", "", "TCPAUTO"), "TCPAUTO", {}, cancelled).result ==
            4711);
        CHECK(maker.Ports() == Strings{"KW_a", "KW_b", "KW_c"});
        CHECK(tcp.Ports() == Strings{"d@", "e@", "k@"});
        CHECK(CurrentFolder() == folder);
    });
}

TEST_CASE("without a maker's monitor a port is silently made the system's way") {
    OnEachWindows({"win98", "nt40", "win2k"}, [](const std::string& version) {
        const PortMonitor tcp(kStandardTcpMonitor), lpr(kLprMonitor);
        StartRunWithIni(kAbsentMonitor);
        StartTestService("Spooler");
        if (version == "win98") {
            CHECK(Create("TCPAUTO", "TCPF", "a") == "error 126");
            CHECK(Create("OSStandardTCP", "TCPF", "b") == "error 1003");
            CHECK(Create("", "UNC", "\\\\server\\c") == "\\\\server\\c");
            CHECK_FALSE(SpoolerHasPort("\\\\server\\c"));
        } else if (version == "nt40") {
            CHECK(Create("TCPAUTO", "TCPF", "a") == "a@");
            CHECK(Create("OSStandardTCP", "TCPF", "b") == "b@");
            CHECK(Create(kLprMonitor, "lpr", "c") == "c@");
            CHECK(lpr.Ports() == Strings{"a@", "b@", "c@"});
        } else {
            CHECK(Create("TCPAUTO", "TCPF", "d") == "d@");
            CHECK(tcp.Ports() == Strings{"d@"});
        }
    });
}

TEST_CASE("the user is told when a port's monitor is missing") {
    OnEachWindows({"winxp"}, [](const std::string&) {
        const PortMonitor maker("Maker");
        for (const std::string language : {"ENGLISH", "JAPANESE"}) {
            StartRunWithIni("[SilentAddPort.1]\nMonitorName=Maker\nDLLName=absent.dll\n", language);
            std::string answer;
            const Thread wizard([&] { answer = Create("Maker", "TCPF", "host"); });
            const DialogDriver box = WaitForMessageBox();
            CHECK(box.Message() == GetMessageText(IDS_ERR_NOMONITOR));
            CHECK(box.Text() == GetMessageText(IDS_CAN_TITLE));
            box.Screenshot("port_monitor_missing_" + language);
            PostMessageA(box.Handle(), WM_CLOSE, 0, 0);
            REQUIRE(wizard.Wait(kDeadline));
            CHECK(answer == "error 126");
        }
    });
}

TEST_CASE("messages are handled while a monitor makes a port, and a quit does not abandon it") {
    OnEachWindows({"winxp"}, [](const std::string&) {
        static const PortMonitor maker("Maker");
        StartRunWithIni(maker.IniSection());
        maker.Hold(true);
        struct Release {
            static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
                if (maker.PendingRequest().empty()) return;
                KillTimer(nullptr, timer);
                PostQuitMessage(0);
                maker.Hold(false);
            }
        };
        SetTimer(nullptr, 0, 20, Release::OnTimer);
        CHECK(Create("Maker", "TCPF", "host") == "KW_host");
    });
}

TEST_CASE("a port request is left only with a maker's monitor") {
    OnEachWindows({"winxp"}, [](const std::string&) {
        const PortMonitor maker("Maker");
        StartRunWithIni(maker.IniSection());
        const CPortLibrary library;
        const struct {
            const char *type, *protocol, *value;
        } cases[] = {{"Maker", "TCPF", "QueueName=x"},
                     {"tcpauto", "IPP", "QueueName=x"},
                     {"Maker", "IPP", "IPPUserName=x"},
                     {"Maker", "LPR", ""},
                     {kStandardTcpMonitor, "TCPF", ""}};
        for (const auto& row : cases) {
            CHECK(library.RegisterMonitorPort(row.type, PortBlock(row.protocol, "host"), {"YES", "x"}) == 0);
            const Strings request = maker.PendingRequest();
            CHECK((*row.value ? ListContainsNoCase(request, row.value) : request.empty()));
            CHECK(library.DeleteRegPort("Maker") == 0);
        }
        CHECK(maker.Ports().empty());
    });
}

TEST_CASE("a port library that is missing or lacks its functions is never called") {
    for (const char* file : {"absent.dll", "kernel32.dll"}) {
        const CPortLibrary library(file);
        CHECK_FALSE(library.IsLoaded());
        CHECK(library.CreatePrinterPort(PortBlock("UNC", "\\\\a\\b"), "").result == 1157);
        CHECK(library.RegisterMonitorPort("TCPAUTO", {}, {}) == 1157);
        CHECK(library.DeleteRegPort("Maker") == 1157);
    }
}

TEST_CASE("the first local port that exists is picked") {
    const struct {
        Strings ports;
        const char* localComLpt;
    } cases[] = {{{}, "COM5: COM15: LPT5:"},
                 {{"COM3:"}, "COM3: COM3: LPT5:"},
                 {{"COM1:", "LPT4:", "lpt2:"}, "LPT2: COM1: LPT2:"},
                 {{"COM2:", "LPT5:"}, "LPT5: COM2: LPT5:"},
                 {{"COM12:", "LPT6:"}, "COM5: COM12: LPT5:"}};
    for (const auto& [ports, picked] : cases) {
        CHECK(PickLocalPortName(ports) + " " + PickComPortName(ports) + " " + PickLptPortName(ports) == picked);
    }
    CHECK(PickLocalPortName() == "LPT1:");
}

TEST_CASE("a port is deleted only when it exists and no printer uses it") {
    const PortMonitor maker("Maker");
    for (const char* port : {"Free", "Stuck", "Used", "Pooled"}) maker.PutPort(port);
    AddTestPrinter("Printer", "USED");
    AddTestPrinter("Pool", "LPT1:,Pooled");
    CHECK(DeletePrinterPort("Unknown") == 87);
    CHECK(DeletePrinterPort("used") == 170);
    CHECK(DeletePrinterPort("pooled") == 170);
    CHECK(DeletePrinterPort("FREE") == 0);
    maker.FailWith(ERROR_ACCESS_DENIED);
    CHECK(DeletePrinterPort("Stuck") == ERROR_ACCESS_DENIED);
    CHECK(maker.Ports() == Strings{"Pooled", "Stuck", "Used"});
}

TEST_CASE("the log's snapshot has the spooler's printers, ports and monitors") {
    CHECK(QuerySpoolerSnapshot().printers.empty());
    const PortMonitor maker("Maker");
    maker.PutPort("Net");
    AddTestPrinter("営業部の表", "Net");

    const SpoolerSnapshot snapshot = QuerySpoolerSnapshot();
    REQUIRE(snapshot.printers.size() == 1);
    const LoggedPrinter& printer = snapshot.printers[0];
    CHECK(Strings{printer.name, printer.driver, printer.languageMonitor, printer.port, printer.share} ==
          Strings{"営業部の表", "Test Driver", "Test Language Monitor", "Net", "SHARE"});
    CHECK(ListContainsNoCase(snapshot.ports, "LPT1:"));
    CHECK(ListContainsNoCase(snapshot.ports, "Net"));
    CHECK(snapshot.monitors == Strings{"Local Port", "Maker"});
    CHECK(std::ranges::any_of(EnumPortInfo(), [](const PortInfo& port) { return port.monitor == "Maker"; }));
}

}  // namespace kw::test
