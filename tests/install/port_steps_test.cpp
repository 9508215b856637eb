// The port steps, through the built port library and the spooler.

#include "install/engine/port_steps.h"

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "common/credentials/scrambler.h"
#include "common/environment.h"
#include "common/error_record.h"
#include "install/bindings/port_library.h"
#include "install/scenario/scenario_document.h"
#include "message_collector.h"
#include "support/port_monitor.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

namespace {

/// Runs `body` in a process that has a folder of its own, since the library reads the KW.INI beside the program.
void WithMakerMonitor(const std::function<void(const PortMonitor&)>& body) {
    OnEachWindows({"winxp"}, [&](const std::string&) {
        const PortMonitor maker("Maker");
        PutFile(ProgramFolder() + "KW.INI", maker.IniSection());
        StartRun();
        body(maker);
    });
}

ScenarioRecords& Load(const std::string& text) {
    CScenarioDocument& scenario = GetScenario(PutFile(NewFolder() + "Scenario.ini", text));
    REQUIRE_FALSE(scenario.IsLoadFailed());
    return scenario.Records();
}

std::string Port(const std::string& monitor, const std::string& protocol, const std::string& address,
                 const std::string& more = "") {
    return "[Port." + address + "]\nMonitor=" + monitor + "\nPrintProtocol=" + protocol + "\nPortAddress=" + address +
           "\n" + more + "\n";
}

std::string PendingError() {
    return GetErrorRecord().GetErrorMessage() + " " + GetErrorRecord().GetErrorDetail();
}

}  // namespace

TEST_CASE("the monitors' ports are made first and not again, then the others") {
    WithMakerMonitor([](const PortMonitor& maker) {
        const PortMonitor tcp(kStandardTcpMonitor);
        ScenarioRecords& records = Load(
            Port("TCPAUTO", "TCPF", "auto", "PortNumber=515") + Port(kStandardTcpMonitor, "TCPF", "std") +
            Port("Maker", "IPP", "ipp") +
            Port("Maker", "tcpf", "raw", "PortName=表%OS%\nPortNumber=515\nStartMessage=On %OS%\nEndMessage=Made") +
            Port("Maker", "TCPF", "old", "PortName=Old\nDone=TRUE") +
            Port("Maker", "TCPF", "foreign", "SupportOS=Win95\nStartMessage=Never") +
            Port("", "UNC", "\\\\server\\share") + Port("", "", "1") + Port("", "", "2", "PortName=FILE:"));
        records.ports[0].modelName = "Model";
        const std::vector<LoggedSelection> selected = records.SelectedPrinters();
        REQUIRE(selected.size() == 8);
        CHECK(selected[0].model + " " + selected[0].address == "Model auto");

        CHECK(HasSupportedPortMonitor());
        const std::vector<PortEntry*> collected = CollectMonitorPorts(records.ports);
        Strings order;
        for (const PortEntry* port : collected) order.push_back(port->portAddress);
        CHECK(order == Strings{"raw", "old", "foreign", "ipp", "auto"});

        const MessageCollector messages;
        CPortSteps steps;
        CHECK(steps.CreateCollectedPorts(collected));
        CHECK(maker.Ports() == Strings{"KW_auto", "KW_ipp", "表Win2k"});
        CHECK(maker.PortValues("表Win2k") == Strings{"Address=raw", "ErrorCode=0",
                                                     "ModelName=", "NoCreateSameAddress=YES", "PortName=表Win2k",
                                                     "Protocol=tcpf", "QueueName=515"});
        CHECK(ListContainsNoCase(maker.PortValues("KW_auto"), "QueueName=9100"));

        maker.FailWith(ERROR_ALREADY_EXISTS);
        CHECK(steps.CreateScenarioPorts(records.ports));
        // "Old" was done before.
        CHECK(records.CreatedPortNames() ==
              Strings{"KW_auto", "std@", "KW_ipp", "表Win2k", "\\\\server\\share", "LPT1:", "FILE:"});
        CHECK(tcp.Ports() == Strings{"std@"});
        CHECK(SpoolerHasPort("\\\\server\\share"));
        CHECK(records.ports[5].portName == "foreign");
        CHECK(messages.Texts() == Strings{"On Win2k", "Made"});

        REQUIRE(CPortLibrary().RegisterMonitorPort("Maker", PortBlock("TCPF", "left", "", "Maker"), {}) == 0);
        steps.EngineDeleteRegPort("Maker");
        CHECK(maker.PendingRequest().empty());
    });
}

TEST_CASE("an IPP port gets the defaults, and its credentials stay scrambled") {
    WithMakerMonitor([](const PortMonitor& maker) {
        std::string user, password;
        REQUIRE((ScrambleText("user", user) == S_OK && ScrambleText("secret", password) == S_OK));
        ScenarioRecords& records =
            Load(Port("Maker", "IPP", "a") + Port("Maker", "IPP", "b",
                                                  "UseProxy=YES\nProxyAddress=proxy\nRetry=2\nIPPUserName=" + user +
                                                      "\nProxyUserPassword=" + password));
        CHECK(CPortSteps().CreateScenarioPorts(records.ports));
        for (const char* value : {"UseProxy=NO", "Timeout=900", "Retry=30", "NoCreateSameAddress=YES"}) {
            CHECK_MESSAGE(ListContainsNoCase(maker.PortValues("KW_a"), value), std::string(value));
        }
        for (const std::string& value : Strings{"ProxyAddress=proxy", "ProxyPortNo=8080", "ProxyHTTPVer=1.1", "Retry=2",
                                                "IPPUserName=" + user, "ProxyUserPassword=" + password}) {
            CHECK_MESSAGE(ListContainsNoCase(maker.PortValues("KW_b"), value), value);
        }
    });
}

TEST_CASE("a port's monitor and protocol may come from the user table") {
    WithMakerMonitor([](const PortMonitor& maker) {
        GetAppContext().SetUserTableCsvPath(
            PutFile(NewFolder() + "users.csv", "c,u,a,$MON$,$IPP$,$TCP$\n@default@,,,Maker,IPP,TCPF\n"));
        ScenarioRecords& records =
            Load(Port("Maker", "$IPP$", "ipp", "Timeout=60\nUseProxy=YES") +
                 Port("Maker", "$TCP$", "tcp", "PortNumber=515") + Port("$MON$", "TCPF", "mon", "PortName=Mon"));
        const std::vector<PortEntry*> collected = CollectMonitorPorts(records.ports);
        Strings order;
        for (const PortEntry* port : collected) order.push_back(port->portAddress);
        CHECK(order == Strings{"tcp", "mon", "ipp"});

        CHECK(CPortSteps().CreateCollectedPorts(collected));
        CHECK(maker.Ports() == Strings{"KW_ipp", "KW_tcp", "Mon"});
        const std::pair<const char*, const char*> values[] = {
            {"KW_ipp", "Timeout=60"}, {"KW_ipp", "UseProxy=YES"}, {"KW_tcp", "QueueName=515"}};
        for (const auto& [port, value] : values) {
            CHECK_MESSAGE(ListContainsNoCase(maker.PortValues(port), value), port << " " << value);
        }

        CHECK(CPortSteps().DeleteScenarioPorts(Load("[DeletePort.1]\nMonitor=$MON$\n").deletePorts).size() == 3);
        CHECK(maker.Ports().empty());
    });
}

TEST_CASE("a share that the user table names is listed as a made port where it is one") {
    OnEachWindows({"win98", "winxp"}, [](const std::string& version) {
        GetAppContext().SetUserTableCsvPath(PutFile(NewFolder() + "users.csv", "c,u,a,$P$\n@default@,,,UNC\n"));
        ScenarioRecords records;
        records.ports = {
            {.section = "Port.1", .done = true, .portName = "\\\\s\\q", .printProtocol = "$P$", .madeNow = true},
            {.section = "Port.2", .done = true, .portName = "LPT1:", .madeNow = true}};
        CHECK(records.CreatedPortNames() == (version == "win98" ? Strings{"LPT1:"} : Strings{"\\\\s\\q", "LPT1:"}));
    });
}

TEST_CASE("a port that fails is done, is not listed as made, and stops the rest") {
    WithMakerMonitor([](const PortMonitor& maker) {
        maker.FailWith(4711);
        const std::pair<std::string, std::string> cases[] = {
            {"PortName=Named", "27#4711"},
            {"PortName=Named\nProxyUserPassword=in the clear", "26#0"},
            {"PortName=" + std::string(kPortTextSize, 'n'), "27#122"},
        };
        for (const auto& [keys, detail] : cases) {
            ScenarioRecords& records = Load(Port("Maker", "IPP", "bad", keys) + Port("", "", "next"));
            CHECK_FALSE(CPortSteps().CreateScenarioPorts(records.ports));
            CHECK(PendingError() == "The port could not be created. 'bad' " + detail);
            CHECK((records.ports[0].done && !records.ports[1].done));
            CHECK(records.CreatedPortNames().empty());
        }
    });
}

TEST_CASE("without the port library the port steps fail") {
    REQUIRE(RemoveEntry(StartRun() + kPortLibraryFile));
    ScenarioRecords& records = Load(Port("", "", "1"));
    CHECK_FALSE(HasSupportedPortMonitor());
    CHECK_FALSE(CPortSteps().CreateScenarioPorts(records.ports));
    CHECK(PendingError() == "A file could not be loaded. 'KWADDPORT.DLL' 25#0");
}

TEST_CASE("ports are deleted by monitor or by name, once, and past those that resist") {
    WithMakerMonitor([](const PortMonitor& maker) {
        const PortMonitor other("Other");
        for (const char* name : {"A", "Busy", "C"}) maker.PutPort(name);
        for (const char* name : {"Named", "Kept"}) other.PutPort(name);
        AddTestPrinter("Printer", "Busy");
        ScenarioRecords& records = Load(
            "[DeletePort.1]\nMonitor=Maker\nStartMessage=Before\nEndMessage=After\n"
            "[DeletePort.2]\nPortName=FILE:\n[DeletePort.3]\nPortName=Unknown\n"
            "[DeletePort.4]\nMonitor=Other\nPortName=Named\n[DeletePort.5]\nPortName=Kept\nDone=TRUE\n");
        const MessageCollector messages;
        CPortSteps steps;
        CHECK(steps.DeleteScenarioPorts(records.deletePorts) == Strings{"A", "C", "Named"});
        CHECK(PendingError() == "The port is in use and was not deleted. 'Busy' ");
        CHECK(other.Ports() == Strings{"Kept"});
        CHECK(SpoolerHasPort("FILE:"));

        maker.PutPort("New");
        CHECK(steps.DeleteScenarioPorts(records.deletePorts).empty());
        CHECK(maker.Ports() == Strings{"Busy", "New"});
        CHECK(messages.Texts() == Strings{"Before", "After"});

        other.FailWith(ERROR_ACCESS_DENIED);
        CHECK(steps.DeleteScenarioPorts(Load("[DeletePort.1]\nPortName=Kept").deletePorts).empty());
        CHECK(PendingError() == "The port could not be deleted. 'Kept' 11#5");
    });
}
