#include "portlib/system_ports.h"

#include "base/file.h"
#include "base/path.h"
#include "portlib/built_library.h"
#include "portlib/spooler_controller.h"

namespace kw::test {

TEST_CASE("a port name is derived from the address") {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"192.168.0.10", "192.168.0.10_@"},
        {"10.0.0.15", "10.0.0.15@"},
        {"\\/:,;*?<>| ", "___________@"},
        // The second bytes of these two are a backslash and a bar.
        {"表ポ", "表ポ_@"},
    };
    for (const auto& [address, name] : cases) CHECK(DerivePortName(address) == name);
}

TEST_CASE("a Standard TCP/IP port is made from the exact record") {
    const PortMonitor monitor(kStandardTcpMonitor);
    const BuiltLibrary library;
    monitor.AddStrayPort("0 unrelated");
    CHECK(library.AddTcp(PortBlock("TCPF", "192.168.0.10")) == "192.168.0.10_@");
    CHECK(library.pauses == 0);
    CHECK(SpoolerHasPort("192.168.0.10_@"));
    static const PortData1 expected{L"192.168.0.10_@", 1,  1,    964, 0, L"192.168.0.10", L"public", 0, L"",
                                    L"192.168.0.10",   {}, 9100, 1,   1};
    const PortData1 data = monitor.PortData("192.168.0.10_@");
    CHECK(std::memcmp(&data, &expected, sizeof data) == 0);

    // A port that exists is left as it is.
    CHECK(library.AddTcp(PortBlock("TCPF", "10.9.9.9", "192.168.0.10_@")) == "192.168.0.10_@");
    CHECK(ToAnsi(monitor.PortData("192.168.0.10_@").sztHostAddress) == "192.168.0.10");

    monitor.FailWith(ERROR_ACCESS_DENIED);
    monitor.AddStrayPort("1 unrelated");
    CHECK(library.AddTcp(PortBlock("TCPF", "10.0.0.15")) == "error 1003");
    CHECK(library.pauses == 5);
}

TEST_CASE("a name or address is never cut to fit a Standard TCP/IP port") {
    const PortMonitor monitor(kStandardTcpMonitor);
    const BuiltLibrary library;
    CHECK(library.AddTcp(PortBlock("TCPF", "host", std::string(64, 'n'))) == "error 1003");
    CHECK(library.AddTcp(PortBlock("TCPF", std::string(49, 'a'), "name")) == "error 1003");
    CHECK(library.AddTcp(PortBlock("TCPF", "")) == "error 1003");
    CHECK(monitor.Ports().empty());

    // The limits count characters, not bytes.
    const std::string name = std::string(62, 'n') + "表";
    CHECK(library.AddTcp(PortBlock("TCPF", std::string(48, 'a'), name)) == name);
    CHECK(ToAnsi(monitor.PortData(name).sztHostAddress) == std::string(48, 'a'));
    CHECK(ToAnsi(monitor.PortData(name).sztIPAddress) == "");
}

TEST_CASE("each kind of port is made only on its systems") {
    OnEachWindows({"win98", "nt40", "win2k", "win2003", "vista"}, [](const std::string& version) {
        const PortMonitor tcp(kStandardTcpMonitor), lpr(kLprMonitor);
        const BuiltLibrary library;
        StartTestService("Spooler");
        const auto expect = [](const std::string& answer, const std::string& name, bool made) {
            CHECK(answer == (made ? name : "error 1003"));
            CHECK(SpoolerHasPort(name) == made);
        };
        const std::string tcpName = "tcp " + version, lprName = "lpr " + version, share = "\\\\server\\表" + version;
        expect(library.AddTcp(PortBlock("TCPF", "host", tcpName)), tcpName, version.starts_with("win2"));
        expect(library.AddLpr(PortBlock("LPR", "host", lprName)), lprName, version == "nt40");
        expect(library.AddUnc(PortBlock("UNC", share)), share, version != "win98");

        // A share is a local port, as the parallel ports are.
        const PortRequestBlock existing = PortBlock("", "host", "LPT1:");
        CHECK(Strings{library.AddTcp(existing), library.AddLpr(existing)} == Strings(2, "error 183"));
        // It is no share.
        CHECK(library.AddUnc(existing) == "error 87");
    });
}

TEST_CASE("a UNC port takes the name that is asked for") {
    const BuiltLibrary library;
    CHECK(library.AddUnc(PortBlock("UNC", "\\\\server\\a", "\\\\server\\b")) == "\\\\server\\b");
    CHECK(library.pauses == 0);
    CHECK(SpoolerHasPort("\\\\server\\b"));
    CHECK_FALSE(SpoolerHasPort("\\\\server\\a"));
}

TEST_CASE("a UNC port is made only for a share, whose names may hold blanks and double-byte characters") {
    const BuiltLibrary library;
    // The second bytes of 表 and of ソ and 能 are backslashes.
    for (const std::string share :
         {"\\\\server\\share", "\\\\server\\表", "\\\\表示\\ソ能", "\\\\server\\my printer ", "\\\\server/queue"}) {
        CAPTURE(share);
        CHECK(library.AddUnc(PortBlock("UNC", share)) == share);
        CHECK(SpoolerHasPort(share));
    }
    // Files and devices to the local monitor, and a name that a printer's list of ports would split.
    for (const std::string other :
         {"server\\lp", ".", "\\\\server\\a,b", " ", "", "\\\\server", "\\\\server\\", "\\\\\\share", "\\\\ \\share",
          "\\\\server\\ ", "\\\\server\\share\\more", "\\\\.\\LPT1", "\\\\?\\C:"}) {
        CAPTURE(other);
        CHECK(library.AddUnc(PortBlock("UNC", other)) == "error 87");
        CHECK(library.pauses == 0);
        CHECK_FALSE(SpoolerHasPort(other));
    }
    CHECK(library.AddUnc(PortBlock("UNC", "\\\\server\\share", "server\\lp")) == "error 87");
}

TEST_CASE("a port is known in any letter case, as the spooler knows it") {
    OnEachWindows({"winxp"}, [](const std::string&) {
        const PortMonitor maker("Maker"), tcp(kStandardTcpMonitor), lpr(kLprMonitor);
        PutFile(ProgramFolder() + "KW.INI", maker.IniSection());
        const BuiltLibrary library;
        REQUIRE(library.AddUnc(PortBlock("UNC", "\\\\PrintSrv\\Laser表")) == "\\\\PrintSrv\\Laser表");
        maker.PutPort("Office表");
        tcp.PutPort("Tcp表");
        lpr.PutPort("Lpr表");
        const struct {
            std::string answer;
            std::string existing;
        } cases[] = {
            {library.AddUnc(PortBlock("UNC", "\\\\printsrv\\laser表")), "\\\\PrintSrv\\Laser表"},
            {library.AddUnc(PortBlock("UNC", "other", "\\\\PRINTSRV\\LASER表")), "\\\\PrintSrv\\Laser表"},
            {library.AddTcp(PortBlock("TCPF", "host", "TCP表")), "Tcp表"},
            {library.AddLpr(PortBlock("LPR", "host", "lpr表")), "Lpr表"},
            {library.AddPort(PortBlock("TCPF", "host", "oFFICE表", "Maker")), "Office表"},
        };
        for (const auto& [answer, existing] : cases) CHECK(answer == existing);
        CHECK(tcp.Ports() == Strings{"Tcp表"});
        // The maker's monitor was not asked: it would have refused the name, or moved the port to the new address.
        CHECK(maker.PortValues("Office表").empty());

        // A monitor may list the new port in other letters than it was asked for.
        maker.UseOwnName("NEW表", /*told=*/false);
        CHECK(library.AddPort(PortBlock("TCPF", "host", "new表", "Maker")) == "NEW表");
        CHECK(library.pauses == 0);
    });
}

TEST_CASE("a port that exists is taken only for the monitor that it is of") {
    OnEachWindows({"winxp"}, [](const std::string&) {
        const PortMonitor maker("Maker"), tcp(kStandardTcpMonitor), lpr(kLprMonitor);
        PutFile(ProgramFolder() + "KW.INI", maker.IniSection());
        const BuiltLibrary library;
        maker.PutPort("Office");
        tcp.PutPort("Tcp", "10.0.0.1");
        const std::pair<std::string, const char*> cases[] = {
            {library.AddTcp(PortBlock("TCPF", "host", "lpt1:")), "error 183"},
            {library.AddLpr(PortBlock("LPR", "host", "LPT1:")), "error 183"},
            {library.AddPort(PortBlock("TCPF", "host", "FILE:", "Maker")), "error 183"},
            {library.AddTcp(PortBlock("TCPF", "host", "Office")), "error 183"},
            {library.AddPort(PortBlock("TCPF", "host", "Tcp", "Maker")), "error 183"},
            {library.AddTcp(PortBlock("TCPF", "10.0.0.2", "tcp")), "Tcp"},
        };
        for (const auto& [answer, expected] : cases) CHECK(answer == expected);

        // A monitor may list its ports under another name, but keeps them in its key.
        maker.ListAs("Maker Network Port");
        CHECK(library.AddPort(PortBlock("TCPF", "host", "office", "Maker")) == "Office");
        CHECK(library.AddTcp(PortBlock("TCPF", "host", "Office")) == "error 183");
        CHECK(library.pauses == 0);
        CHECK(maker.Ports() == Strings{"Office"});
        CHECK(maker.PortValues("Office").empty());
        CHECK(maker.PendingRequest().empty());
        CHECK(tcp.Ports() == Strings{"Tcp"});
        CHECK(ToAnsi(tcp.PortData("Tcp").sztHostAddress) == "10.0.0.1");
        CHECK(lpr.Ports().empty());
    });
}

TEST_CASE("an LPR port is made by a restart of the spooler, and never over another entry") {
    OnEachWindows({"nt40"}, [](const std::string&) {
        const PortMonitor monitor(kLprMonitor);
        const BuiltLibrary library;
        const DWORD firstSpooler = StartTestService("Spooler");
        CHECK(library.AddLpr(PortBlock("LPR", "host表")) == "host表_@");
        CHECK(library.pauses == 0);
        CHECK(SpoolerHasPort("host表_@"));
        const DWORD secondSpooler = ServiceProcessId("Spooler");
        CHECK(secondSpooler != 0);
        CHECK(secondSpooler != firstSpooler);

        for (const char* name : {"host表_@\\Timeouts", "new\\port"}) {
            CHECK(library.AddLpr(PortBlock("LPR", "other", name)) == "error 1003");
        }
        CHECK(library.AddLpr(PortBlock("LPR", "other", "HOST表_@")) == "host表_@");
        CHECK(library.AddLpr(PortBlock("LPR", "")) == "error 1003");
        CHECK(ServiceProcessId("Spooler") == secondSpooler);
        CHECK(monitor.Ports() == Strings{"host表_@"});
        CHECK(monitor.PortValues("host表_@") == Strings{"EnableBannerPage=0", "HpUxCompatibility=0",
                                                        "OldSunCompatibility=0",
                                                        "Printer Name=", "Server Name=host表"});
        CHECK(monitor.PortValues("host表_@\\Timeouts") == Strings{"CommandTimeout=120", "DataTimeout=300"});
    });
}

TEST_CASE("an LPR port that cannot be made leaves the spooler as it was") {
    OnEachWindows({"nt40"}, [](const std::string&) {
        const PortMonitor monitor(kLprMonitor);
        const BuiltLibrary library;
        REQUIRE(ServiceProcessId("Spooler") == 0);
        CHECK(library.AddLpr(PortBlock("LPR", "host")) == "error 1003");
        CHECK(ServiceProcessId("Spooler") == 0);

        StartTestService("Spooler");
        // No registry key can have so long a name.
        CHECK(library.AddLpr(PortBlock("LPR", "host", std::string(300, 'n'))) == "error 1003");
        CHECK(ServiceProcessId("Spooler") != 0);
        CHECK(monitor.Ports().empty());
    });
}

namespace {

void SetServiceStart(const std::string& name, DWORD startType) {
    const ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    const ServiceHandle service(OpenServiceA(manager.Get(), name.c_str(), SERVICE_CHANGE_CONFIG));
    REQUIRE(ChangeServiceConfigA(service.Get(), SERVICE_NO_CHANGE, startType, SERVICE_NO_CHANGE, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace

// Wine names no dependants of a service, so two of its other services stand in for them.
TEST_CASE("the spooler's dependants are started again, after it") {
    const Strings services = {"StiSvc", "TermService", "Spooler"};
    const auto running = [&] { return std::ranges::count_if(services, ServiceProcessId); };
    for (const std::string& service : services) StartTestService(service);

    CSpoolerController controller;
    REQUIRE(controller.StopSpooler(Strings{"StiSvc", "TermService"}));
    CHECK(running() == 0);
    CHECK(controller.StartStoppedServices());
    REQUIRE(running() == 3);
    std::vector<uint64_t> startTimes;
    for (const std::string& service : services) {
        const KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, ServiceProcessId(service)));
        FILETIME created, unused;
        REQUIRE(GetProcessTimes(process.Get(), &created, &unused, &unused, &unused));
        startTimes.push_back(uint64_t{created.dwHighDateTime} << 32 | created.dwLowDateTime);
    }
    CHECK(std::ranges::is_sorted(startTimes, std::greater()));

    // A stop that fails part-way is undone.
    const DWORD before = ServiceProcessId("StiSvc");
    CHECK_FALSE(controller.StopSpooler(Strings{"StiSvc", "No such service"}));
    CHECK(ServiceProcessId("StiSvc") != before);
    CHECK(running() == 3);

    // Somebody else is quicker to start one.
    REQUIRE(controller.StopSpooler(Strings{"StiSvc"}));
    StartTestService("Spooler");
    CHECK(controller.StartStoppedServices());
    CHECK(running() == 3);

    // One that cannot be started again keeps none of the others down.
    REQUIRE(controller.StopSpooler(Strings{"StiSvc", "TermService"}));
    SetServiceStart("TermService", SERVICE_DISABLED);
    CHECK_FALSE(controller.StartStoppedServices());
    SetServiceStart("TermService", SERVICE_DEMAND_START);
    CHECK((ServiceProcessId("Spooler") != 0 && ServiceProcessId("StiSvc") != 0));
    CHECK(ServiceProcessId("TermService") == 0);
}

}  // namespace kw::test
