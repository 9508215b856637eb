// The port steps, through the built port library and the spooler.

#include "install/engine/port_steps.h"

#include "base/file.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/credentials/scrambler.h"
#include "common/environment.h"
#include "common/error_record.h"
#include "install/bindings/port_library.h"
#include "install/bindings/spooler.h"
#include "install/scenario/scenario_document.h"
#include "install/scenario/scenario_writer.h"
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

/// Answers each failure as told, and counts them.
struct FailureAnswers {
    bool goOn = false;
    int asked = 0;

    PortFailureHandler Handler() {
        return [this] {
            ++asked;
            return goOn;
        };
    }
};

/// Keeps each error that a deletion reports, with its detail where it has one of its own.
struct DeletionErrors {
    Strings reported;

    DeletionErrorHandler Handler() {
        return [this](bool withDetail) {
            reported.push_back(withDetail ? PendingError() : GetErrorRecord().GetErrorMessage());
            GetErrorRecord().ClearErrorMessage();
        };
    }
};

const DeletionErrorHandler kNoDeletionError = [](bool) { FAIL("a port was not deleted: ", PendingError()); };

const PortFailureHandler kNoFailure = [] {
    FAIL("a port failed: ", PendingError());
    return false;
};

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
        // A port for other systems is left to the pass over all ports, which lists it as skipped.
        CHECK(order == Strings{"raw", "old", "ipp", "auto"});

        const MessageCollector messages;
        CPortSteps steps;
        const PortPassResult first = steps.CreateCollectedPorts(collected, kNoFailure);
        CHECK(first.made == Strings{"表Win2k", "KW_ipp", "KW_auto"});
        CHECK(first.leftOut.empty());
        CHECK(first.skipped.empty());
        CHECK(maker.Ports() == Strings{"KW_auto", "KW_ipp", "表Win2k"});
        CHECK(maker.PortValues("表Win2k") == Strings{"Address=raw", "ErrorCode=0",
                                                     "ModelName=", "NoCreateSameAddress=YES", "PortName=表Win2k",
                                                     "Protocol=tcpf", "QueueName=515"});
        CHECK(ListContainsNoCase(maker.PortValues("KW_auto"), "QueueName=9100"));

        maker.FailWith(ERROR_ALREADY_EXISTS);
        const PortPassResult second = steps.CreateScenarioPorts(records.ports, kNoFailure);
        // LPT1: and FILE: were there before.
        CHECK(second.made == Strings{"std@", "\\\\server\\share"});
        CHECK(second.leftOut.empty());
        CHECK(second.skipped == Strings{"foreign"});
        CHECK(tcp.Ports() == Strings{"std@"});
        CHECK(SpoolerHasPort("\\\\server\\share"));
        CHECK(records.ports[5].portName == "foreign");
        CHECK(messages.Texts() == Strings{"On Win2k", "Made"});
        // A continued run goes over the same records again, and lists none of them again.
        const PortPassResult third = steps.CreateScenarioPorts(records.ports, kNoFailure);
        CHECK((third.made.empty() && third.leftOut.empty() && third.skipped.empty()));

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
        CHECK(CPortSteps().CreateScenarioPorts(records.ports, kNoFailure).made == Strings{"KW_a", "KW_b"});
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

        CHECK(CPortSteps().CreateCollectedPorts(collected, kNoFailure).made == Strings{"KW_tcp", "Mon", "KW_ipp"});
        CHECK(maker.Ports() == Strings{"KW_ipp", "KW_tcp", "Mon"});
        const std::pair<const char*, const char*> values[] = {
            {"KW_ipp", "Timeout=60"}, {"KW_ipp", "UseProxy=YES"}, {"KW_tcp", "QueueName=515"}};
        for (const auto& [port, value] : values) {
            CHECK_MESSAGE(ListContainsNoCase(maker.PortValues(port), value), port << " " << value);
        }

        CHECK(CPortSteps()
                  .DeleteScenarioPorts(Load("[DeletePort.1]\nMonitor=$MON$\n").deletePorts, kNoDeletionError)
                  .size() == 3);
        CHECK(maker.Ports().empty());
    });
}

TEST_CASE("a share that the user table names is listed as a made port where it is one") {
    OnEachWindows({"win98", "winxp"}, [](const std::string& version) {
        StartRun();
        GetAppContext().SetUserTableCsvPath(PutFile(NewFolder() + "users.csv", "c,u,a,$P$\n@default@,,,UNC\n"));
        ScenarioRecords& records = Load(Port("", "$P$", "\\\\server\\share") + Port("", "", "local"));
        const PortPassResult result = CPortSteps().CreateScenarioPorts(records.ports, kNoFailure);
        CHECK(result.made == (version == "win98" ? Strings{} : Strings{"\\\\server\\share"}));
        CHECK(records.ports[1].portName == "LPT1:");
    });
}

TEST_CASE("a port reaches the driver installer under the name that it was made with, also after a reboot") {
    WithMakerMonitor([](const PortMonitor& maker) {
        // A value of the table is taken as it stands, and these hold a placeholder and a name that are none.
        GetAppContext().SetUserTableCsvPath(
            PutFile(NewFolder() + "users.csv",
                    "c,u,a,$NAME$,$SHARE$,$X$\n@default@,,,NET_%MACHINE%$X$,\\\\server\\%USERNAME%,x\n"));
        const auto printer = [](const std::string& port) {
            return "[PrinterObject." + port + "]\nDriverName=D\nPortSectionName=Port." + port + "\n";
        };
        ScenarioRecords& records = Load(Port("Maker", "TCPF", "Net", "PortName=$NAME$") +
                                        "[Port.Share]\nPrintProtocol=UNC\nPortAddress=$SHARE$\n" +
                                        // Done before this run, as the scenario says: its name is as written.
                                        Port("Maker", "TCPF", "Old", "PortName=OLD_$X$\nDone=TRUE") + printer("Net") +
                                        printer("Share") + printer("Old"));
        const Strings made = {"NET_%MACHINE%$X$", "\\\\server\\%USERNAME%"};
        CHECK(CPortSteps().CreateScenarioPorts(records.ports, kNoFailure).made == made);
        CHECK(maker.Ports() == Strings{made[0]});

        const auto handedOn = [](const ScenarioRecords& scenario) {
            REQUIRE(WriteScenarioInputFile(scenario));
            Strings names;
            for (const char* port : {"Port.Net", "Port.Share", "Port.Old"}) {
                names.push_back(ReadProfileValue(GetAppContext().GetInputFile(), port, "PortName").value_or("none"));
            }
            return names;
        };
        const Strings expected = {made[0], made[1], "OLD_x"};
        CHECK(handedOn(records) == expected);
        const std::string copy = NewFolder() + "_Scenario.ini";
        REQUIRE(WriteScenario(records, copy));
        CHECK(handedOn(CScenarioFile(copy).Records()) == expected);
    });
}

TEST_CASE("a share's port is made only for a share's address, on every system") {
    OnEachWindows({"win98", "winxp"}, [](const std::string& version) {
        StartRun();
        const struct {
            std::string address;
            std::string name;
        } cases[] = {
            // The blanks around a value are no part of it.
            {"  \\\\server\\表  ", "\\\\server\\表"},
            {"server\\lp", ""},
            {".", ""},
            {"\\\\server\\a,b", ""},
        };
        for (const auto& [address, name] : cases) {
            CAPTURE(address);
            ScenarioRecords& records = Load("[Port.Share]\nPrintProtocol=UNC\nPortAddress=" + address + "\n");
            GetErrorRecord().ClearErrorMessage();
            FailureAnswers answers;
            const PortPassResult result = CPortSteps().CreateScenarioPorts(records.ports, answers.Handler());
            CHECK(records.ports[0].portName == name);
            // Windows 9x has no port for a share.
            CHECK(result.made == (name.empty() || version == "win98" ? Strings{} : Strings{name}));
            if (name.empty()) {
                CHECK(result.leftOut == Strings{Trim(address)});
                CHECK(PendingError() == "The port could not be created. '" + Trim(address) + "' 27#87");
            }
            CHECK(answers.asked == (name.empty() ? 1 : 0));
        }
    });
}

TEST_CASE("a port that fails is done, has no name and is left out") {
    WithMakerMonitor([](const PortMonitor& maker) {
        maker.FailWith(4711);
        const std::string longName(kPortTextSize, 'n');
        const struct {
            std::string keys;
            std::string detail;
            std::string leftOut;
        } cases[] = {
            {"PortName=Named", "27#4711", "Named"},
            {"PortName=Named\nProxyUserPassword=in the clear", "26#0", "Named"},
            {"PortName=" + longName, "27#122", longName},
            {"", "27#4711", "bad"},
        };
        for (const auto& [keys, detail, leftOut] : cases) {
            ScenarioRecords& records = Load(Port("Maker", "IPP", "bad", keys));
            FailureAnswers answers;
            const PortPassResult result = CPortSteps().CreateScenarioPorts(records.ports, answers.Handler());
            CHECK(answers.asked == 1);
            CHECK(PendingError() == "The port could not be created. 'bad' " + detail);
            CHECK(result.made.empty());
            CHECK(result.leftOut == Strings{leftOut});
            CHECK((records.ports[0].done && records.ports[0].portName.empty()));
        }
    });
}

TEST_CASE("a local port is used only where the spooler lists it, and is never one that was added") {
    OnEachWindows({"win98", "winxp"}, [](const std::string&) {
        StartRun();
        const struct {
            std::string name;
            std::string used;
            std::string error;
        } cases[] = {
            {"", "LPT1:", ""},
            {"lpt", "LPT1:", ""},
            {"lpt2:", "lpt2:", ""},
            {"LPT9:", "", "The port could not be created. 'LPT9:' 27#1003"},
            {"LTP1:", "", "The port could not be created. 'LTP1:' 27#1003"},
            // A printer that pools several ports.
            {"LPT1:,LPT2:", "LPT1:,LPT2:", ""},
            {"LPT3:, com1:", "LPT3:,com1:", ""},
            {"LPT1:, LPT9:", "", "The port could not be created. 'LPT9:' 27#1003"},
            {"LPT1:,", "", "The port could not be created. 'LPT1:,' 27#1003"},
        };
        for (const auto& [name, used, error] : cases) {
            CAPTURE(name);
            ScenarioRecords& records = Load("[Port.Local]\nPortName=" + name + "\n");
            GetErrorRecord().ClearErrorMessage();
            FailureAnswers answers;
            const PortPassResult result = CPortSteps().CreateScenarioPorts(records.ports, answers.Handler());
            CHECK(result.made.empty());
            CHECK(records.ports[0].portName == used);
            CHECK(records.ports[0].done);
            CHECK(answers.asked == (used.empty() ? 1 : 0));
            CHECK(result.leftOut == (used.empty() ? Strings{name} : Strings{}));
            CHECK(GetErrorRecord().GetErrorMessage() + (error.empty() ? "" : " " + GetErrorRecord().GetErrorDetail()) ==
                  error);
        }
    });
}

TEST_CASE("a port that was there is used as it is only for the monitor asked, with the address that it has") {
    WithMakerMonitor([](const PortMonitor& maker) {
        const PortMonitor tcp(kStandardTcpMonitor), lpr(kLprMonitor);
        maker.PutPort("Office");
        tcp.PutPort("Std", "10.0.0.1");
        tcp.PutPort("Same", "10.0.0.3");
        lpr.PutPort("Lpr");
        REQUIRE(lpr.Key("Ports\\Lpr").SetText("Server Name", "host1"));
        ScenarioRecords& records = Load(Port("Maker", "TCPF", "10.0.0.7", "PortName=Office") +
                                        Port(kStandardTcpMonitor, "TCPF", "10.0.0.2", "PortName=std") +
                                        Port(kStandardTcpMonitor, "TCPF", "10.0.0.3", "PortName=Same") +
                                        // The maker's monitor has no such port, and the system's monitor is asked next.
                                        Port("TCPAUTO", "TCPF", "10.0.0.6", "PortName=Std") +
                                        Port(kLprMonitor, "LPR", "host2", "PortName=Lpr") +
                                        Port(kStandardTcpMonitor, "TCPF", "10.0.0.4", "PortName=LPT1:") +
                                        Port("Maker", "TCPF", "10.0.0.5", "PortName=FILE:"));
        FailureAnswers answers{true};
        const PortPassResult result = CPortSteps().CreateScenarioPorts(records.ports, answers.Handler());
        CHECK(result.made.empty());
        CHECK(result.existing == Strings{"Office", "Std", "Same", "Std", "Lpr"});
        Strings elsewhere;
        for (const PortElsewhere& port : result.elsewhere)
            elsewhere.push_back(port.name + " " + port.address + " " + port.askedAddress);
        CHECK(elsewhere == Strings{"Std 10.0.0.1 10.0.0.2", "Std 10.0.0.1 10.0.0.6", "Lpr host1 host2"});
        CHECK(result.leftOut == Strings{"LPT1:", "FILE:"});
        CHECK(answers.asked == 2);
        CHECK(PendingError() == "The port could not be created. '10.0.0.5' 27#183");
        CHECK((records.ports[5].portName.empty() && records.ports[6].portName.empty()));
        CHECK(maker.Ports() == Strings{"Office"});
        CHECK(maker.PortValues("Office").empty());
        CHECK(tcp.Ports() == Strings{"Same", "Std"});
    });
}

TEST_CASE("a port of any maker's monitor that is installed serves a request for the first that is") {
    OnEachWindows({"winxp"}, [](const std::string&) {
        const PortMonitor maker("Maker"), second("Second"), tcp(kStandardTcpMonitor);
        PutFile(ProgramFolder() + "KW.INI", maker.IniSection() + second.IniSection());
        StartRun();
        second.PutPort("Office");
        ScenarioRecords& records = Load(Port("TCPAUTO", "TCPF", "10.0.0.7", "PortName=office") +
                                        Port("TCPAUTO", "TCPF", "10.0.0.8", "PortName=LPT1:"));
        FailureAnswers answers{true};
        const PortPassResult result = CPortSteps().CreateScenarioPorts(records.ports, answers.Handler());
        CHECK(result.made.empty());
        CHECK(result.existing == Strings{"Office"});
        CHECK(records.ports[0].portName == "Office");
        CHECK(result.leftOut == Strings{"LPT1:"});
        CHECK(PendingError() == "The port could not be created. '10.0.0.8' 27#183");
        CHECK(second.PortValues("Office").empty());
        CHECK((maker.Ports().empty() && tcp.Ports().empty()));
    });
}

// Both passes: the maker's monitor makes the first and the last, and the second has a password in the clear.
TEST_CASE("after a port that fails, the others are made only when the user goes on, and each is listed") {
    WithMakerMonitor([](const PortMonitor&) {
        const std::string bad = Port("Maker", "IPP", "bad", "ProxyUserPassword=in the clear");
        const std::string monitorPorts = Port("Maker", "TCPF", "one") + bad + Port("TCPAUTO", "TCPF", "two");
        const std::string otherPorts = Port("", "UNC", "\\\\server\\one") + bad + Port("", "", "two") +
                                       Port("", "", "elsewhere", "SupportOS=Win95");
        const struct {
            bool monitorPass;
            bool goOn;
            Strings made;
            Strings leftOut;
        } cases[] = {
            {true, true, {"KW_one", "KW_two"}, {"bad"}},
            {true, false, {"KW_one"}, {"bad", "two"}},
            {false, true, {"\\\\server\\one"}, {"bad"}},
            {false, false, {"\\\\server\\one"}, {"bad", "two"}},
        };
        for (const auto& row : cases) {
            CAPTURE(row.monitorPass);
            CAPTURE(row.goOn);
            ScenarioRecords& records = Load(row.monitorPass ? monitorPorts : otherPorts);
            FailureAnswers answers{row.goOn};
            CPortSteps steps;
            const PortPassResult result =
                row.monitorPass ? steps.CreateCollectedPorts(CollectMonitorPorts(records.ports), answers.Handler())
                                : steps.CreateScenarioPorts(records.ports, answers.Handler());
            CHECK(answers.asked == 1);
            CHECK(result.made == row.made);
            CHECK(result.leftOut == row.leftOut);
            CHECK(records.ports[2].done == row.goOn);
            // So that the next row makes them anew.
            for (const std::string& port : result.made) REQUIRE(DeletePrinterPort(port) == 0);
        }
    });
}

TEST_CASE("without the port library no port is made or deleted") {
    REQUIRE(RemoveEntry(StartRun() + kPortLibraryFile));
    ScenarioRecords& records =
        Load(Port("", "", "1") + Port("", "", "2", "PortName=LPT") + Port("", "", "3", "SupportOS=Win95") +
             "[DeletePort.1]\nPortName=%OS%\n[DeletePort.2]\nMonitor=M\nPortName=P\n[DeletePort.3]\n"
             "[DeletePort.4]\nMonitor=%OS% Monitor\n");
    CHECK_FALSE(HasSupportedPortMonitor());
    FailureAnswers answers{true};
    const PortPassResult result = CPortSteps().CreateScenarioPorts(records.ports, answers.Handler());
    CHECK(answers.asked == 1);
    CHECK(PendingError() == "A file could not be loaded. 'KWADDPORT.DLL' 25#0");
    CHECK((result.made.empty() && result.leftOut == Strings{"1", "LPT"}));
    // The user went on: the two ports are given up as ports that fail are, so that the driver installer is handed
    // no printer on them; the third is not for this system, and is done with as well.
    Strings names;
    for (const PortEntry& port : records.ports) names.push_back(port.portName);
    CHECK(names == Strings{"", "", "3"});
    CHECK((records.ports[0].done && records.ports[1].done && records.ports[2].done));

    DeletionErrors errors;
    CHECK(CPortSteps().DeleteScenarioPorts(records.deletePorts, errors.Handler()).empty());
    // Also the ports of a monitor, which without the library cannot be known to be a supported one.
    CHECK(errors.reported == Strings{"The port could not be deleted. 'Win2k,P,Win2k Monitor' 10#0"});
    CHECK_FALSE(records.deletePorts[0].done);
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
        DeletionErrors errors;
        CHECK(steps.DeleteScenarioPorts(records.deletePorts, errors.Handler()) == Strings{"A", "C", "Named"});
        CHECK(errors.reported == Strings{"The port is in use and was not deleted. 'Busy'"});
        CHECK(other.Ports() == Strings{"Kept"});
        CHECK(SpoolerHasPort("FILE:"));

        maker.PutPort("New");
        CHECK(steps.DeleteScenarioPorts(records.deletePorts, kNoDeletionError).empty());
        CHECK(maker.Ports() == Strings{"Busy", "New"});
        CHECK(messages.Texts() == Strings{"Before", "After"});

        // One step with a port in use and one that cannot go reports both.
        other.FailWith(ERROR_ACCESS_DENIED);
        DeletionErrors both;
        CHECK(steps
                  .DeleteScenarioPorts(Load("[DeletePort.1]\nPortName=Kept\n[DeletePort.2]\nPortName=busy").deletePorts,
                                       both.Handler())
                  .empty());
        CHECK(both.reported ==
              Strings{"The port is in use and was not deleted. 'busy'", "The port could not be deleted. 'Kept' 11#5"});
    });
}
