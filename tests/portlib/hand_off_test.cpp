#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "portlib/built_library.h"
#include "portlib/port_request.h"
#include "portlib/supported_monitors.h"

namespace kw::test {
namespace {

void PutIni(const std::string& text) {
    PutFile(ProgramFolder() + "KW.INI", text);
}

/// Runs `body` with one supported monitor, in a process that has its KW.INI to itself.
void WithMonitor(const std::function<void(const BuiltLibrary&, const PortMonitor&)>& body) {
    OnEachWindows({"winxp"}, [&](const std::string&) {
        const PortMonitor monitor("Maker");
        PutIni(monitor.IniSection());
        body(BuiltLibrary(), monitor);
    });
}

}  // namespace

TEST_CASE("the monitor sections of kw.ini") {
    const std::string first = "[SilentAddPort.1]\nMonitorName=A\nDLLName=a.dll\n";
    const struct {
        std::string text;
        int result;
        Strings monitors;
    } cases[] = {
        {"", 0, {}},
        {first + "[Generic]\nMonitorName=B\n[silentaddport.2]\nMonitorName=C\n", 0, {"A|a.dll"}},
        {"  [SilentAddPort.x] \r\nDLLName=b\r\n DLLName = c=d \r\n#DLLName=e\r\nMonitorName=表", 0, {"表| c=d"}},
        // The second byte of this character is a closing bracket.
        {first + "[ゾ\nDLLName=z.dll\n", 0, {"A|z.dll"}},
        {first + "#" + std::string(254, '-') + "DLLName=comment\n", 0, {"A|a.dll"}},
        {"[SilentAddPort.1]\nDLLName=a\nMonitorName=" + std::string(300, 'n'), 0, {std::string(243, 'n') + "|a"}},
        {first + "[SilentAddPort.2]\nMonitorName=B\n" + first, 87, {"A|a.dll"}},
        {"[SilentAddPort.1]\nMonitorName=\nDLLName=a.dll", 87, {}},
    };
    for (const auto& row : cases) {
        CAPTURE(row.text);
        const SupportedMonitors parsed = ParseSilentAddPortIni(row.text);
        Strings monitors;
        for (const SupportedMonitor& monitor : parsed.monitors)
            monitors.push_back(monitor.name + "|" + monitor.dllName);
        CHECK(parsed.result == row.result);
        CHECK(monitors == row.monitors);
    }
}

TEST_CASE("the requested monitor gets the port if it is supported and installed, else the first that is") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& first) {
        const PortMonitor second("Second"), unlisted("Unlisted");
        PutIni("[SilentAddPort.0]\nMonitorName=Absent\nDLLName=absent.dll\n" + first.IniSection() +
               second.IniSection());
        // The spooler knows a port in any letter case, so each has a name of its own.
        int number = 0;
        for (const std::string monitor : {"Absent", "Second", "SECOND", "Unlisted"}) {
            const std::string port = std::to_string(++number) + " " + monitor;
            CHECK(library.AddPort(PortBlock("TCPF", "host", port, monitor)) == port);
        }
        CHECK(first.Ports() == Strings{"1 Absent", "3 SECOND", "4 Unlisted"});
        CHECK(second.Ports() == Strings{"2 Second"});
    });
}

TEST_CASE("a request that names no installed monitor takes an existing port of any that is, and no other") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& first) {
        const PortMonitor second("Second"), tcp(kStandardTcpMonitor);
        PutIni("[SilentAddPort.0]\nMonitorName=Absent\nDLLName=absent.dll\n" + first.IniSection() +
               second.IniSection());
        first.PutPort("Mine");
        second.PutPort("Office");
        tcp.PutPort("Tcp", "10.0.0.1");
        const struct {
            const char* portName;
            const char* monitor;
            const char* answer;
        } cases[] = {
            {"office", "TCPAUTO", "Office"},
            {"Office", "Absent", "Office"},
            {"MINE", "TCPAUTO", "Mine"},
            // A monitor that is asked by name is the only one whose port serves.
            {"Office", "Maker", "error 183"},
            {"Mine", "Second", "error 183"},
            {"FILE:", "TCPAUTO", "error 183"},
            {"LPT1:", "TCPAUTO", "error 183"},
            // The system's monitor is the caller's to ask.
            {"Tcp", "TCPAUTO", "error 183"},
        };
        for (const auto& row : cases) {
            CAPTURE(row.portName);
            CAPTURE(row.monitor);
            CHECK(library.AddPort(PortBlock("TCPF", "10.0.0.9", row.portName, row.monitor)) == row.answer);
            CHECK(library.pauses == 0);
        }
        // Neither monitor was asked for a port, which it could have moved to the new address.
        CHECK(first.Ports() == Strings{"Mine"});
        CHECK(second.Ports() == Strings{"Office"});
        CHECK((first.PortValues("Mine").empty() && second.PortValues("Office").empty()));
        CHECK((first.PendingRequest().empty() && second.PendingRequest().empty()));
    });
}

TEST_CASE("KWGetPortMonitors gives the count and then the names, up to an incomplete section") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& monitor) {
        const std::string listed = "[SilentAddPort.0]\nMonitorName=Absent\nDLLName=absent.dll\n" + monitor.IniSection();
        const std::string broken =
            "[SilentAddPort.2]\nMonitorName=Broken\n"
            "[SilentAddPort.3]\nMonitorName=Late\nDLLName=late.dll\n";
        for (const auto& [ini, result] : {std::pair{listed, 0}, {listed + broken, 87}}) {
            CAPTURE(ini);
            PutIni(ini);
            int count = -1;
            CHECK(library.GetPortMonitors(nullptr, &count) == result);
            REQUIRE(count == 2);
            char buffers[2][kMonitorNameSize];
            char* names[] = {buffers[0], buffers[1]};
            CHECK(library.GetPortMonitors(names, &count) == result);
            CHECK(Strings(names, names + count) == Strings{"Absent", "Maker"});
            char* missing[] = {buffers[0], nullptr};
            CHECK(library.GetPortMonitors(missing, &count) == ERROR_INVALID_PARAMETER);
            CHECK(count == 0);
            // A monitor that is listed gets its ports.
            const std::string address = Format("%d", result);
            CHECK(library.AddPort(PortBlock("TCPF", address)) == "KW_" + address);
        }
        CHECK(monitor.Ports() == Strings{"KW_0", "KW_87"});
    });
}

TEST_CASE("a TCP request reaches the monitor, and no field is read past its width") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& monitor) {
        // Only two settings exist, and the page behind them cannot be read.
        constexpr size_t kPage = 4096;
        auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS));
        REQUIRE(VirtualAlloc(pages, kPage, MEM_COMMIT, PAGE_READWRITE));
        char* settings = pages + kPage - 2 * kPortTextSize;
        std::strcpy(settings, "YES");
        std::fill_n(settings + kPortTextSize, kPortTextSize, 'q');
        PortRequestBlock request = PortBlock("", "10.0.0.1", "営業部の表");
        std::ranges::fill(request.protocol, 'p');
        REQUIRE(RegistryKey::Create(monitor.Key().Get(), "Install Port", KEY_WRITE).SetText("Stale", "1"));

        CHECK(library.AddPort(request, PortKind::Tcp, reinterpret_cast<PortExtraSettings*>(settings)) == "営業部の表");
        CHECK(library.pauses == 0);
        CHECK(SpoolerHasPort("営業部の表"));
        CHECK(monitor.PortValues("営業部の表") ==
              Strings{"Address=10.0.0.1", "ErrorCode=0", "ModelName=", "NoCreateSameAddress=YES", "PortName=営業部の表",
                      "Protocol=" + std::string(32, 'p'), "QueueName=" + std::string(kPortTextSize, 'q')});
        CHECK(monitor.PendingRequest().empty());
    });
}

TEST_CASE("an IPP request carries the proxy values only when a proxy is used") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& monitor) {
        PortExtraSettings extra{"YES",   "user",    "secret", "yes", "proxy", "8080",
                                "puser", "psecret", "1.1",    "900", "30"};
        CHECK(library.AddPort(PortBlock("IPP", "a"), PortKind::Ipp, &extra) == "KW_a");
        CHECK(Join(monitor.PortValues("KW_a"), " ") ==
              "Address=a ErrorCode=0 IPPUserName=user IPPUserPassword=secret ModelName= NoCreateSameAddress=YES "
              "PortName= Protocol=IPP ProxyAddress=proxy ProxyHTTPVer=1.1 ProxyPortNo=8080 ProxyUserName=puser "
              "ProxyUserPassword=psecret Retry=30 Timeout=900 UseProxy=yes");

        std::strcpy(extra.useProxy, "NO");
        CHECK(library.AddPort(PortBlock("IPP", "b"), PortKind::Ipp, &extra) == "KW_b");
        CHECK(Join(monitor.PortValues("KW_b"), " ") ==
              "Address=b ErrorCode=0 IPPUserName=user IPPUserPassword=secret ModelName= NoCreateSameAddress=YES "
              "PortName= Protocol=IPP Retry=30 Timeout=900 UseProxy=NO");

        CHECK(library.AddPort(PortBlock("IPP", "c"), PortKind{3}, &extra) == "KW_c");
        CHECK(Join(monitor.PortValues("KW_c"), " ") == "Address=c ErrorCode=0 ModelName= PortName= Protocol=IPP");
    });
}

TEST_CASE("only the known name confirms a port, and any new port only when none is known") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& monitor) {
        monitor.UseOwnName("Untold", false);
        CHECK(library.AddPort(PortBlock("TCPF", "host")) == "Untold");

        monitor.UseOwnName("Own");
        monitor.AddStrayPort("Another");
        CHECK(library.AddPort(PortBlock("TCPF", "host", "Asked")) == "Own");

        monitor.FailWith(0);
        monitor.AddStrayPort("Another 2");
        CHECK(library.AddPort(PortBlock("TCPF", "host", "Asked")) == "error 1003");
        CHECK(library.pauses == 5);
        CHECK(SpoolerHasPort("Another 2"));
        CHECK(library.AddPort(PortBlock("TCPF", "host")) == "error 1003");
        CHECK(library.AddPort(PortBlock("TCPF", "host", "Own")) == "Own");
    });
}

TEST_CASE("the monitor's error code is the result") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& monitor) {
        monitor.FailWith(4711);
        CHECK(library.AddPort(PortBlock("TCPF", "host")) == "error 4711");
        CHECK(library.pauses == 0);
        CHECK(monitor.PendingRequest().empty());
    });
}

TEST_CASE("a request is left for the monitor until KWDeleteRegPort") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& monitor) {
        const PortExtraSettings extra{"YES", "9100"};
        CHECK(library.AddPort(PortBlock("TCPF", "host", "Later"), PortKind::Tcp, &extra, 0) == library.kUntouched);
        CHECK(
            Join(monitor.PendingRequest(), " ") ==
            "Address=host ErrorCode=0 ModelName= NoCreateSameAddress=YES PortName=Later Protocol=TCPF QueueName=9100");
        CHECK(monitor.Ports().empty());
        CHECK(library.DeleteRegPort("Maker") == 0);
        CHECK(monitor.Key().SubKeyNames() == Strings{"Ports"});
    });
}

TEST_CASE("a request that cannot be written is a failure") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& monitor) {
        // Below a volatile key no ordinary one can be made.
        const RegistryKey monitors = RegistryKey::Open(HKEY_LOCAL_MACHINE, kMonitorsKey, KEY_ALL_ACCESS);
        REQUIRE(monitors.DeleteSubKey("Maker"));
        Owned<HKEY, RegCloseKey> key;
        REQUIRE(RegCreateKeyExA(monitors.Get(), "Maker", 0, nullptr, REG_OPTION_VOLATILE, KEY_READ, nullptr,
                                key.Receive(), nullptr) == ERROR_SUCCESS);
        REQUIRE(monitor.Key().SetText("Driver", "Maker.dll"));
        // A port that it has still counts as its.
        REQUIRE(RegCreateKeyExA(monitors.Get(), "Maker\\Ports\\Mine", 0, nullptr, REG_OPTION_VOLATILE, KEY_READ,
                                nullptr, Owned<HKEY, RegCloseKey>().Receive(), nullptr) == ERROR_SUCCESS);

        CHECK(library.AddPort(PortBlock("TCPF", "host"), PortKind::Tcp, nullptr, 0) == "error 1003");
        CHECK(library.AddPort(PortBlock("TCPF", "host")) == "error 1003");
        CHECK(library.AddPort(PortBlock("TCPF", "host", "Mine")) == "Mine");
    });
}

TEST_CASE("a missing or broken kw.ini and a missing monitor DLL change nothing") {
    WithMonitor([](const BuiltLibrary& library, const PortMonitor& monitor) {
        const struct {
            const char* ini;
            int listResult;
        } cases[] = {{nullptr, 2},
                     {"[SilentAddPort.1]\nMonitorName=Maker\n", 87},
                     {"[SilentAddPort.1]\nMonitorName=Absent\nDLLName=Maker.dll\n", 0},
                     {"[SilentAddPort.1]\nMonitorName=Maker\nDLLName=absent.dll\n", 0}};
        REQUIRE(RemoveEntry(ProgramFolder() + "KW.INI"));
        CHECK(library.DeleteRegPort("Maker") == ERROR_FILE_NOT_FOUND);
        for (const auto& row : cases) {
            if (row.ini) PutIni(row.ini);
            int count = -1;
            CHECK(library.GetPortMonitors(nullptr, &count) == row.listResult);
            CHECK(library.AddPort(PortBlock("TCPF", "host")) == "error 1157");
            CHECK(library.AddPort(PortBlock("TCPF", "host"), PortKind::Tcp, nullptr, 0) == "error 1157");
            CHECK(monitor.Key().SubKeyNames() == Strings{"Ports"});
            CHECK(monitor.Ports().empty());
        }
    });
}

}  // namespace kw::test
