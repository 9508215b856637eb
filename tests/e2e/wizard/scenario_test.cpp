#include <windows.h>

#include <commctrl.h>

#include "base/file.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/system.h"
#include "base/text.h"
#include "e2e/wizard/image.h"
#include "launcher/recording_wizard.h"
#include "support/fake_message_box.h"
#include "support/port_monitor.h"
#include "wizard/app/main_frame.h"

using namespace kw;
using namespace kw::test;

namespace {

const std::string kUncPort = "[Port.Share]\nPrintProtocol=UNC\nPortAddress=\\\\server\\queue\n";

/// From the launcher to Finish, with every kind of pass.
void RunTheMainRoad(const std::string& windows, const std::string& language, const std::string& installed) {
    SetWindowsVersion(windows);
    const Image image;
    const PortMonitor monitor("Veltis Portvane");
    monitor.PutPort("old:");
    PutFile(image.Kitwrt() + "KW.INI", monitor.IniSection() +
                                           "[SilentInstall]\nForceReboot=ON\nDependTQXNComponent=Base\nLastComponent="
                                           "Last\n[Component.Viewer]\nIcon=Tamsel\n");
    PutFile(image.Root() + "users.csv", "c,u,a,$IP$,$SKIP$\n@default@,,,10.0.0.7,ON\n");
    PutFile(image.Root() + "Scenario.ini",
            "[Generic]\nFileVersion=1.0\nLogSummary=ON\nLogFile=%TEMP%\\%MACHINE%.log\nUserTableCSV=..\\users."
            "csv\nDisplayLanguageID=" +
                language + "\n" + App("Last") + Driver("LP-300") + Driver("LP-400") +
                App("Base", "/text Copying /progress 40 /waitfile C:\\go") +
                App("Viewer", "$IP$ %LANGUAGE_ID%", "Language=DEUTSCH\nSkip=$SKIP$\n") +
                App("Before", "", "Done=TRUE\n") +
                "[PrinterObject.P]\nDriverName=LP-300\nSupportOS=Win2k\nPortSectionName=Port.Net\n"
                "[Port.Net]\nMonitor=Veltis "
                "Portvane\nPrintProtocol=TCPF\nPortAddress=$IP$\n[DeletePort.Old]\nPortName=old:\n" +
                kUncPort);

    const Process wizard = image.Launch();
    const DialogDriver license = WaitForDialog(IDC_SCENARIO_COMPONENTS);
    CHECK(license.Item(IDC_SCENARIO_COMPONENTS).Text() == "Viewer\r\nBase\r\nLP-300\r\nLP-400\r\nLast\r\n");
    CHECK_FALSE(license.Item(IDC_NEXT).IsEnabled());
    license.Screenshot("license-scenario-" + language);
    AgreeToLicense();

    const DialogDriver progress = WaitForDialog(IDC_PROGRESS_BAR);
    CHECK(WaitUntil([&] { return progress.Item(IDC_PROGRESS_BAR).Send(PBM_GETPOS) == 140; }));
    CHECK(progress.Item(IDC_PROGRESS_BAR).Send(PBM_GETRANGE) == 400);
    CHECK(progress.Item(IDC_GUIDE).Text() == "Copying");
    progress.Screenshot("progress-" + language);
    PutFile("C:\\go", "");

    const DialogDriver finish = WaitForFinishPage();
    finish.Screenshot("finish-" + language);
    finish.Press(IDC_REPORT);
    const DialogDriver report = WaitForDialog(IDC_CLIPBOARD);
    const std::string logFile = TempFolder() + ComputerName() + ".log";
    const std::string log = FileBytes(logFile);
    CHECK(report.Item(IDC_REPORT_TEXT).Text() == log);
    report.Screenshot("report-" + language);
    report.PressKey(VK_RETURN);
    report.WaitUntilClosed();
    finish.PressKeyUntil(VK_RETURN, [&] { return !IsWindow(finish.Handle()); });
    CHECK(wizard.WaitForExit() == 0);

    CHECK(Calls() == Strings{"Viewer", "Base", "LP-300", "Last"});
    CHECK(Contains(FileBytes(kCallsFile), " 10.0.0.7 0407 +W:"));
    CHECK(Contains(FileBytes(kCallsFile), "+M:004c8 +skip\r\nBase"));
    CHECK(monitor.Ports() == Strings{"KW_10.0.0.7"});
    CHECK(SpoolerHasPort("\\\\server\\queue"));
    CHECK(ReadIniSectionNames("C:\\input.ini") ==
          Strings{"Generic", "Install.LP-300_0", "Install.LP-400_0", "Port.Net", "PrinterObject.P_0"});
    CHECK(ReadProfileValue("C:\\input.ini", "Port.Net", "PortName") == "KW_10.0.0.7");
    for (const std::string& text :
         Strings{"    old:\r\n", "    KW_10.0.0.7\r\n", "    \\\\server\\queue\r\n", "'Last'" + installed}) {
        CHECK_MESSAGE(Contains(log, text), log);
    }
    const Strings summary = SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv"));
    REQUIRE(summary.size() == 2);
    CHECK(summary[1].ends_with("," + ComputerName() + "," + LoggedOnUserName() + ",OK," + logFile));
    CHECK(Contains(log, SplitString(summary[1], ',').at(0)));
}

/// Starts a scenario without its licence page.
Process StartRun(const Image& image, const std::string& scenario) {
    image.SkipLicense();
    image.PutScenario(scenario);
    return image.StartWizard();
}

DialogDriver WaitUntilRunning(size_t calls) {
    REQUIRE(WaitUntil([&] { return Calls().size() == calls; }));
    return WaitForDialog(IDC_PROGRESS_BAR);
}

void AnswerCancel(const DialogDriver& progress, int answer) {
    progress.Press(IDC_CANCEL);
    WaitForMessageBox("Do you want to quit?").PressAndClose(answer);
}

}  // namespace

TEST_CASE("the main road on Windows XP, in Japanese") {
    RunTheMainRoad("winxp", "0411", "は正しくｲﾝｽﾄｰﾙされました。");
}

TEST_CASE("the main road on Windows Vista, in English") {
    RunTheMainRoad("vista", "0409", " was installed.");
}

TEST_CASE("the demo installs the sample image (English Windows)") {
    const Image image = Image::Sample();
    CHECK(Process(BuildPath("samples\\demo.exe"), "--press " + Quote(image.Root() + "QZSetup.exe")).WaitForExit() == 0);
    CHECK(SpoolerHasPort("\\\\printserver\\lp300-2f"));
    CHECK(ReadProfileValue(TempFolder() + "drivers.ini", "PrinterObject.Office_2", "PrinterName") ==
          "Tarvo LP-300 (2F)");
    CHECK(LogText().ends_with("The installation is complete.|"));
}

TEST_CASE("Windows 98 runs a scenario with its messages, and the result page can close by itself") {
    SetWindowsVersion("win98");
    const Image image;
    PutFile(image.Kitwrt() + "DispCtrl.ini",
            "[DisplayControl]\nDisplaySLADialog=OFF\nDisplayResultDialog=OFFIFNOINFO\nDisplayCancelOnProgress=OFF\n");
    image.PutScenario("StartMessage=Run on %OS%\nEndMessage=All over\n" +
                      App("A", "", "StartMessage=Before A\nEndMessage=After A\n"));
    const Process wizard = image.StartWizard();
    for (const char* text : {"Run on Win95", "Before A", "After A", "All over"}) {
        const DialogDriver box = WaitForMessageBox(text);
        CHECK_FALSE(WaitForDialog(IDC_PROGRESS_BAR).Item(IDC_CANCEL).IsEnabled());
        box.PressAndClose(IDOK);
    }
    CHECK(wizard.WaitForExit() == 0);
}

TEST_CASE("Enter pressed twice on the end message does not finish the page after it, where a restart is chosen") {
    const Image image;
    image.SkipLicense();
    // It notes how it was started, and so whether it was told to restart the PC.
    PutFile(image.Kitwrt() + "KWEraser.exe", FileBytes(BuildPath("tests\\launcher\\recording_wizard.exe")));
    RemoveEntry(kWizardRecord);
    image.PutScenario("EndMessage=All over\n" + App("A", "/report 10000 0"));
    const Process wizard = image.StartWizard();
    const DialogDriver box = WaitForMessageBox("All over");
    box.PressKey(VK_RETURN);
    // The second press comes while the progress page shows its last state, and is still waiting when the finish
    // page opens.
    box.WaitUntilClosed();
    StrikeKey(VK_RETURN);

    const DialogDriver page = WaitForFinishPage();
    CHECK((page.Item(IDC_REBOOT_NOW).IsChecked() && page.FocusedId() == IDC_FINISH));
    CHECK(Finish(wizard) == 0);
    REQUIRE(WaitUntil([] { return PathExists(kWizardRecord); }));
    CHECK(SplitLines(FileBytes(kWizardRecord)).at(0) == image.Kitwrt() + "..\\Scenario.ini");
}

TEST_CASE("a failed item ends the run, unless the user is asked and goes on") {
    const std::string items = App("Bad", "/report 1 77") + App("Good");
    const Image image;
    const Process unasked = StartRun(image, "LogSummary=ON\n" + items);
    const DialogDriver page = WaitForFinishPage();
    CHECK(page.Item(IDC_TITLE).Text() == "Installation Stopped");
    page.Screenshot("stopped-0409");
    CHECK(Finish(unasked) == 1003);
    CHECK(LogText().ends_with("'Bad' could not be installed.|    Error code=77||The installation was stopped.|"));
    CHECK(Contains(FileBytes(TempFolder() + "tvqz_summ.csv"), ",NG,"));

    const Process declined = StartRun(image, "ErrorOccuredMessage=ON\n" + items);
    WaitForMessageBox("go on?").PressAndClose(IDNO);
    CHECK(Finish(declined) == 1003);
    CHECK(Calls() == Strings{"Bad", "Bad"});
}

TEST_CASE("going on after each kind of failure ends with 0, a warning and NG") {
    const Image image;
    const PortMonitor monitor("Veltis Portvane");
    monitor.PutPort("stuck:");
    monitor.FailWith(5);
    PutFile(image.Kitwrt() + "KW.INI", monitor.IniSection());
    PutFile(TempFolder() + "INPUTQXN.INI\\in the way", "");
    const Process wizard = StartRun(
        image,
        "ErrorOccuredMessage=ON\nLogSummary=ON\n" + App("Bad", "/report 1 77") + Driver("Driver") +
            "[Install.Gone]\nComponentName=Gone\nComponentKind=A\nSetup=gone.exe\n" + App("Good") +
            "[DeletePort.1]\nPortName=stuck:\n[Port.1]\nMonitor=Veltis Portvane\nPrintProtocol=TCPF\nPortAddress=h\n");
    for (int failure = 0; failure < 4; ++failure) WaitForMessageBox("go on?").PressAndClose(IDYES);
    const DialogDriver page = WaitForFinishPage();
    CHECK_FALSE(page.Item(IDC_FINISH).IsEnabled());
    CHECK(page.FocusedId() == IDC_REPORT);
    CHECK(Finish(wizard) == 0);
    CHECK(Calls() == Strings{"Bad", "Good"});
    const std::string log = LogText();
    for (const char* text : {"could not be deleted. 'stuck:'", "could not be created. 'h'|    Error code=27#5",
                             "GONE.EXE", "Error code=30#2", "INPUTQXN.INI'", "complete.|    There were warnings.|"}) {
        CHECK_MESSAGE(Contains(log, text), log);
    }
    CHECK_FALSE(Contains(LogText(), "'Bad' was installed"));
    CHECK(Contains(FileBytes(TempFolder() + "tvqz_summ.csv"), ",NG,"));
}

TEST_CASE("a delete step logs both the ports in use and those that cannot go, and the record says NG") {
    const Image image;
    const PortMonitor maker("Maker"), stuck("Stuck");
    maker.PutPort("busy:");
    stuck.PutPort("stuck:");
    stuck.FailWith(ERROR_ACCESS_DENIED);
    AddTestPrinter("Printer", "busy:");
    const Process wizard =
        StartRun(image, "LogSummary=ON\n[DeletePort.1]\nPortName=busy:\n[DeletePort.2]\nPortName=stuck:\n" + App("A"));
    CHECK(Finish(wizard) == 0);
    CHECK(Calls() == Strings{"A"});
    CHECK_MESSAGE(Contains(LogText(),
                           "|The port is in use and was not deleted. 'busy:'||"
                           "The port could not be deleted. 'stuck:'|    Error code=11#5||"),
                  LogText());
    CHECK(Contains(FileBytes(TempFolder() + "tvqz_summ.csv"), ",NG,"));
}

TEST_CASE("a result page that may close by itself stays when there is news") {
    const struct {
        const char* language;
        const char* steps;
        bool askToGoOn;
    } cases[] = {{"0411", "/report 4 0", false}, {"0409", "/report 1 77", true}};
    for (const auto& [language, steps, askToGoOn] : cases) {
        CAPTURE(std::string(steps));
        const Image image;
        PutFile(image.Kitwrt() + "DispCtrl.ini",
                "[DisplayControl]\nDisplaySLADialog=OFF\nDisplayResultDialog=OFFIFNOINFO\n");
        PutFile(image.Root() + "Scenario.ini",
                "[Generic]\nFileVersion=1.0\nErrorOccuredMessage=ON\nDisplayLanguageID=" + std::string(language) +
                    "\n" + App("A", steps) + App("B"));
        const Process wizard = image.StartWizard();
        if (askToGoOn) WaitForMessageBox("go on?").PressAndClose(IDYES);
        const DialogDriver page = WaitForFinishPage();
        CHECK_FALSE(page.Item(IDC_FINISH).IsEnabled());
        CHECK(page.FocusedId() == IDC_REPORT);
        page.Screenshot("finish-news-" + std::string(language));
        CHECK(Finish(wizard) == 0);
        CHECK(Calls() == Strings{"A", "B"});
    }
}

TEST_CASE("a stop in the very last step shows no end message of success, the run's or the item's") {
    const struct {
        const char* steps;
        DWORD exitCode;
    } cases[] = {{"/report 1 0", 1003}, {"/stoppable /text ready /waitfile C:\\never", 1223}};
    for (const auto& [steps, exitCode] : cases) {
        CAPTURE(std::string(steps));
        const Image image;
        image.UseTwin();
        REQUIRE(FailMessageBoxesWith("All over"));
        PutFile(image.Kitwrt() + "KW.INI", "[SilentInstall]\nForceReboot=ON\nLastComponent=Last\n");
        const Process wizard =
            StartRun(image, "EndMessage=All over\n" + App("A") + App("Last", steps, "EndMessage=All over, Last\n"));
        if (exitCode == 1223) {
            const DialogDriver progress = WaitUntilRunning(2);
            REQUIRE(WaitUntil([&] { return progress.Item(IDC_GUIDE).Text() == "ready"; }));
            AnswerCancel(progress, IDYES);
        }
        CHECK(Finish(wizard) == exitCode);
        CHECK(Calls() == Strings{"A", "Last"});
        CHECK(CountFailedMessageBoxes() == 0);
    }
}

TEST_CASE("going on after a port that fails makes the rest, and hands the driver installer only printers with ports") {
    const Image image;
    const PortMonitor monitor("Veltis Portvane");
    PutFile(image.Kitwrt() + "KW.INI", monitor.IniSection());
    const auto port = [](const std::string& name, const std::string& keys) { return "[Port." + name + "]\n" + keys; };
    const auto printer = [](const std::string& name, const std::string& portSection) {
        return "[PrinterObject." + name + "]\nPrinterName=Laser " + name +
               "\nDriverName=Driver\nPortSectionName=Port." + portSection + "\n";
    };
    const Process wizard = StartRun(
        image,
        "ErrorOccuredMessage=ON\n" + Driver("Driver") +
            // Made by the monitor first, then the others.
            port("M1", "Monitor=Veltis Portvane\nPrintProtocol=TCPF\nPortAddress=m1\n") +
            port("MBad",
                 "Monitor=Veltis Portvane\nPrintProtocol=IPP\nPortAddress=mbad\nProxyUserPassword=in the clear\n") +
            port("M2", "Monitor=TCPAUTO\nPrintProtocol=TCPF\nPortAddress=m2\n") +
            port("Good1", "PrintProtocol=UNC\nPortAddress=\\\\server\\one\n") +
            port("Bad", "Monitor=Nobody\nPrintProtocol=TCPF\nPortAddress=bad\nPortName=Named\n") +
            port("Good2", "PrintProtocol=UNC\nPortAddress=\\\\server\\two\n") + printer("P1", "M2") +
            printer("P2", "Bad") + printer("P3", "Good2") + printer("P4", "MBad"));
    for (int failure = 0; failure < 2; ++failure) WaitForMessageBox("go on?").PressAndClose(IDYES);
    CHECK(Finish(wizard) == 0);
    CHECK(Calls() == Strings{"Driver"});
    CHECK(monitor.Ports() == Strings{"KW_m1", "KW_m2"});
    CHECK(SpoolerHasPort("\\\\server\\two"));

    CHECK(ReadIniSectionNames("C:\\input.ini") ==
          Strings{"Generic", "Install.Driver_0", "Port.M2", "Port.Good2", "PrinterObject.P1_0", "PrinterObject.P3_0"});
    CHECK(ReadProfileValue("C:\\input.ini", "Port.M2", "PortName") == "KW_m2");
    CHECK(ReadProfileValue("C:\\input.ini", "Port.Good2", "PortName") == "\\\\server\\two");
    const std::string log = LogText();
    for (const char* text : {"These ports were added:|    KW_m1|    KW_m2||These ports were not created:|    mbad||",
                             "These ports were added:|    \\\\server\\one|    \\\\server\\two||"
                             "These ports were not created:|    Named||",
                             "because their ports were not created:|    Laser P2|    Laser P4||"}) {
        CHECK_MESSAGE(Contains(log, text), log);
    }
}

TEST_CASE("the driver installer is handed a port that the user table names by the name that it was made with") {
    const Image image;
    const PortMonitor monitor("Veltis Portvane");
    PutFile(image.Kitwrt() + "KW.INI", monitor.IniSection());
    // The table's values are taken as they stand, and these hold a placeholder and a name that are none.
    PutFile(image.Root() + "users.csv",
            "c,u,a,$NAME$,$SHARE$,$X$\n@default@,,,NET_%MACHINE%$X$,\\\\server\\%USERNAME%,x\n");
    const Process wizard = StartRun(
        image, "UserTableCSV=..\\users.csv\n" + Driver("Driver") +
                   "[Port.Net]\nMonitor=Veltis Portvane\nPrintProtocol=TCPF\nPortAddress=net\nPortName=$NAME$\n"
                   "[Port.Share]\nPrintProtocol=UNC\nPortAddress=$SHARE$\n"
                   "[PrinterObject.P1]\nDriverName=Driver\nPortSectionName=Port.Net\n"
                   "[PrinterObject.P2]\nDriverName=Driver\nPortSectionName=Port.Share\n");
    CHECK(Finish(wizard) == 0);
    CHECK(monitor.Ports() == Strings{"NET_%MACHINE%$X$"});
    CHECK(SpoolerHasPort("\\\\server\\%USERNAME%"));
    CHECK(ReadProfileValue("C:\\input.ini", "Port.Net", "PortName") == "NET_%MACHINE%$X$");
    CHECK(ReadProfileValue("C:\\input.ini", "Port.Share", "PortName") == "\\\\server\\%USERNAME%");
    CHECK(ReadProfileValue("C:\\input.ini", "Port.Share", "PortAddress") == "\\\\server\\%USERNAME%");
}

TEST_CASE("a local port that the spooler lacks is not created, one that it has is not added, one for others skipped") {
    const Image image;
    const auto port = [](const std::string& name, const std::string& keys) { return "[Port." + name + "]\n" + keys; };
    const auto printer = [](const std::string& name, const std::string& portSection) {
        return "[PrinterObject." + name + "]\nPrinterName=Laser " + name +
               "\nDriverName=Driver\nPortSectionName=Port." + portSection + "\n";
    };
    const Process wizard =
        StartRun(image, "ErrorOccuredMessage=ON\nLogSummary=ON\n" + Driver("Driver") +
                            port("Lpt9", "PortName=LPT9:\n") + port("Lpt", "PortName=LPT\n") +
                            port("Far", "PrintProtocol=UNC\nPortAddress=\\\\server\\far\nSupportOS=Win95\n") +
                            printer("P1", "Lpt9") + printer("P2", "Lpt") + printer("P3", "Far"));
    WaitForMessageBox("go on?").PressAndClose(IDYES);
    CHECK(Finish(wizard) == 0);
    CHECK(Calls() == Strings{"Driver"});
    CHECK(ReadIniSectionNames("C:\\input.ini") ==
          Strings{"Generic", "Install.Driver_0", "Port.Lpt", "PrinterObject.P2_0"});
    CHECK(ReadProfileValue("C:\\input.ini", "Port.Lpt", "PortName") == "LPT1:");
    const std::string log = LogText();
    for (const char* text : {"The port could not be created. 'LPT9:'|    Error code=27#1003||",
                             "These ports were not created:|    LPT9:||",
                             "These ports are not for this system and were skipped:|    \\\\server\\far||",
                             "because their ports were not created:|    Laser P1|    Laser P3||"}) {
        CHECK_MESSAGE(Contains(log, text), log);
    }
    CHECK_FALSE(Contains(log, "These ports were added"));
    CHECK_FALSE(SpoolerHasPort("\\\\server\\far"));
    CHECK(Contains(FileBytes(TempFolder() + "tvqz_summ.csv"), ",NG,"));
}

TEST_CASE("a port that was there serves only its own monitor, is named as used, and warns where it prints elsewhere") {
    const Image image;
    const PortMonitor maker("Veltis Portvane"), tcp(kStandardTcpMonitor);
    PutFile(image.Kitwrt() + "KW.INI", maker.IniSection());
    const auto port = [](const std::string& name, const std::string& keys) {
        return "[Port." + name + "]\n" + keys + "[PrinterObject." + name + "]\nPrinterName=Laser " + name +
               "\nDriverName=Driver\nPortSectionName=Port." + name + "\n";
    };
    const auto network = [&](const std::string& name, const std::string& monitor, const std::string& portName,
                             const std::string& address) {
        return port(name, "Monitor=" + monitor + "\nPrintProtocol=TCPF\nPortName=" + portName +
                              "\nPortAddress=" + address + "\n");
    };
    const auto ports = [&](const std::string& address) {
        return Driver("Driver") + network("Office", "Veltis Portvane", "Office", address) +
               network("Std", kStandardTcpMonitor, "Std", address) + port("Pool", "PortName=LPT1:, LPT2:\n");
    };
    const auto start = [&](const std::string& language, const std::string& keys) {
        image.SkipLicense();
        PutFile(image.Root() + "Scenario.ini",
                "[Generic]\nFileVersion=1.0\nLogSummary=ON\nDisplayLanguageID=" + language + "\n" + keys);
        RemoveEntry(TempFolder() + "tvqz_summ.csv");
        return image.StartWizard();
    };

    // A network port asked for by a name that another monitor's port has is not made, nor its printer handed on.
    const Process first = start("0409", "ErrorOccuredMessage=ON\n" + ports("10.0.0.1") +
                                            network("Par", kStandardTcpMonitor, "LPT1:", "10.0.0.1") +
                                            network("File", "Veltis Portvane", "FILE:", "10.0.0.1"));
    for (int failure = 0; failure < 2; ++failure) WaitForMessageBox("go on?").PressAndClose(IDYES);
    CHECK(Finish(first) == 0);
    CHECK(ReadIniSectionNames("C:\\input.ini") == Strings{"Generic", "Install.Driver_0", "Port.Office", "Port.Std",
                                                          "Port.Pool", "PrinterObject.Office_0", "PrinterObject.Std_0",
                                                          "PrinterObject.Pool_0"});
    CHECK(ReadProfileValue("C:\\input.ini", "Port.Pool", "PortName") == "LPT1:,LPT2:");
    std::string log = LogText();
    for (const char* text : {"These ports were added:|    Office||These ports were not created:|    FILE:||",
                             "These ports were added:|    Std||These ports were not created:|    LPT1:||",
                             "The port could not be created. '10.0.0.1'|    Error code=27#183||",
                             "because their ports were not created:|    Laser Par|    Laser File||"}) {
        CHECK_MESSAGE(Contains(log, text), log);
    }
    CHECK(Contains(FileBytes(TempFolder() + "tvqz_summ.csv"), ",NG,"));

    // The same ports at another address are used as they are, with their old one.
    const struct {
        const char* language;
        std::string existing;
        std::string elsewhere;
    } runs[] = {
        {"0409", "These ports already existed and were used as they are:|",
         "The port 'Std' already existed with another address than the one asked for, and prints to that one.|"
         "    Address of the port=10.0.0.1|    Address asked for=10.0.0.2||"},
        {"0411", "以下のﾎﾟｰﾄは既に存在したため、そのまま使用しました。|",
         "ﾎﾟｰﾄ'Std'は指定とは別のｱﾄﾞﾚｽで既に存在したため、そのｱﾄﾞﾚｽに印刷します。|"
         "    ﾎﾟｰﾄのｱﾄﾞﾚｽ=10.0.0.1|    指定されたｱﾄﾞﾚｽ=10.0.0.2||"},
    };
    for (const auto& [language, existing, elsewhere] : runs) {
        CAPTURE(language);
        const Process again = start(language, ports("10.0.0.2"));
        const DialogDriver page = WaitForFinishPage();
        CHECK_FALSE(page.Item(IDC_FINISH).IsEnabled());
        page.Screenshot("finish-port-elsewhere-" + std::string(language));
        page.Press(IDC_REPORT);
        const DialogDriver report = WaitForDialog(IDC_CLIPBOARD);
        report.Screenshot("report-port-elsewhere-" + std::string(language));
        report.PressAndClose(IDC_REPORT_OK);
        CHECK(Finish(again) == 0);
        log = LogText();
        // The maker's port is made in the pass before the others.
        for (const std::string& text : {existing + "    Office||" + existing, existing + "    Std||" + elsewhere}) {
            CHECK_MESSAGE(Contains(log, text), log);
        }
        CHECK(Contains(FileBytes(TempFolder() + "tvqz_summ.csv"), ",OK,"));
    }
    CHECK(maker.Ports() == Strings{"Office"});
    CHECK(ListContainsNoCase(maker.PortValues("Office"), "Address=10.0.0.1"));
    CHECK(tcp.Ports() == Strings{"Std"});
    CHECK(ToAnsi(tcp.PortData("Std").sztHostAddress) == "10.0.0.1");
    CHECK(ReadProfileValue("C:\\input.ini", "Port.Std", "PortName") == "Std");
}

TEST_CASE("a broken monitor section of KW.INI leaves the monitors before it supported") {
    const Image image;
    const PortMonitor monitor("Veltis Portvane");
    PutFile(image.Kitwrt() + "KW.INI", monitor.IniSection() + "[SilentAddPort.2]\nMonitorName=Broken\n");
    const Process wizard =
        StartRun(image, "[Port.1]\nMonitor=Veltis Portvane\nPrintProtocol=TCPF\nPortAddress=h\nPortNumber=515\n");
    CHECK(Finish(wizard) == 0);
    CHECK(monitor.Ports() == Strings{"KW_h"});
    CHECK(ListContainsNoCase(monitor.PortValues("KW_h"), "QueueName=515"));
}

TEST_CASE("Cancel asks first, then tells the program to stop") {
    const Image image;
    const Process wizard = StartRun(image, App("A", "/stoppable /text ready /waitfile C:\\never") + App("B"));
    const DialogDriver progress = WaitUntilRunning(1);
    REQUIRE(WaitUntil([&] { return progress.Item(IDC_GUIDE).Text() == "ready"; }));
    AnswerCancel(progress, IDNO);

    // Closing the main frame is one more way to cancel.
    REQUIRE(WaitUntil([&] { return progress.Item(IDC_CANCEL).IsEnabled(); }));
    WindowRef(FindWindowA(kMainFrameClass, nullptr)).Post(WM_CLOSE);
    WaitForMessageBox("Do you want to quit?").PressAndClose(IDYES);
    CHECK(Finish(wizard) == 1223);
    CHECK(Calls() == Strings{"A"});
    CHECK(LogText().ends_with("cancelled by the user.|"));
}

TEST_CASE("a run that the end of the Windows session cuts short is recorded as stopped") {
    const Image image;
    const Process wizard =
        StartRun(image, "LogSummary=ON\n" + App("A", "/stoppable /text ready /waitfile C:\\never") + App("B"));
    WaitUntilRunning(1);
    const std::string summaryFile = TempFolder() + "tvqz_summ.csv";
    const WindowRef frame(FindWindowA(kMainFrameClass, nullptr));
    // A logoff that another program turned down goes on with the run.
    CHECK(frame.Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == TRUE);
    frame.Send(WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    const std::string before = LogText();
    CHECK_FALSE(PathExists(summaryFile));
    frame.Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    frame.Send(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    const std::string log = LogText();
    CHECK_MESSAGE(log == before +
                             "The installation was stopped by this error:|    The Windows session ended (a log off "
                             "or shut down) before the installation did.|",
                  log);
    const Strings summary = SplitLines(FileBytes(summaryFile));
    REQUIRE(summary.size() == 2);
    CHECK(SplitExactly(summary[1], ',').at(3) == "NG");
    // As the system would, once the message has been answered.
    wizard.Kill();
}

TEST_CASE("Cancel ends a run whose program is gone, and a late report changes nothing") {
    const Image image;
    const Process wizard = StartRun(image, App("A", "/exit") + App("B"));
    const DialogDriver progress = WaitUntilRunning(1);
    AnswerCancel(progress, IDYES);
    const DialogDriver page = WaitForFinishPage();
    const std::string call = FileBytes(kCallsFile);
    CHECK(Process(image.Root() + "APP\\Setup.exe", "/progress 50 /text late " + Trim(call.substr(Find(call, "+W:"))))
              .WaitForExit() == 0);
    page.Press(IDC_FINISH);
    CHECK(wizard.WaitForExit() == 1223);
    CHECK(Calls() == Strings{"A"});
    CHECK(LogText().ends_with("was selected.||The installation was cancelled by the user.|"));
}

TEST_CASE("going on after a failure does not undo a cancel") {
    const Image image;
    const Process wizard =
        StartRun(image, "ErrorOccuredMessage=ON\n" + App("A", "/waitfile C:\\go /report 1 0") + App("B"));
    const DialogDriver progress = WaitUntilRunning(1);
    AnswerCancel(progress, IDYES);
    progress.Send(WM_NULL);
    PutFile("C:\\go", "");
    WaitForMessageBox("go on?").PressAndClose(IDYES);
    CHECK(Finish(wizard) == 1223);
    CHECK(Calls() == Strings{"A"});
}

TEST_CASE("a run that ends while the cancel question is open ends once") {
    const Image image;
    const Process wizard = StartRun(image, App("A", "/waitfile C:\\go"));
    WaitUntilRunning(1).Press(IDC_CANCEL);
    const DialogDriver question = WaitForMessageBox("Do you want to quit?");
    PutFile("C:\\go", "");
    question.WaitUntilClosed();
    CHECK(Finish(wizard) == 0);
}

TEST_CASE("a cancel while an item's start message is open keeps the item from starting") {
    const Image image;
    const Process wizard = StartRun(image, App("A") + App("B", "", "StartMessage=Before B\n"));
    const DialogDriver message = WaitForMessageBox("Before B");
    const DialogDriver progress = WaitForDialog(IDC_PROGRESS_BAR);
    AnswerCancel(progress, IDYES);
    message.PressAndClose(IDOK);
    CHECK(Finish(wizard) == 1223);
    CHECK(Calls() == Strings{"A"});
}

TEST_CASE("a cancel while a port's start message is open or a monitor makes a port, or a No, starts no further port") {
    const std::string share = "[Port.Share]\nPrintProtocol=UNC\nPortAddress=\\\\server\\queue\n";
    const auto monitorPort = [](const std::string& address, const std::string& more = "") {
        return "[Port." + address + "]\nMonitor=Veltis Portvane\nPrintProtocol=TCPF\nPortAddress=" + address + "\n" +
               more;
    };
    enum class Stop { InStartMessage, WhileMonitorWorks, AnswerNo };
    // The monitor keeps its ports from row to row, so the row in which it makes one comes last.
    const struct {
        Stop stop;
        std::string ports;
        /// What the maker's monitor answers with, once it answers.
        DWORD monitorError;
        Strings madeByMonitor;
        const char* listed;
        DWORD exitCode;
    } cases[] = {
        {Stop::InStartMessage,
         monitorPort("m1", "StartMessage=Before m1\n") + monitorPort("m2") + share,
         0,
         {},
         "These ports were not created:|    m1|    m2|    \\\\server\\queue||",
         1223},
        // The Standard TCP/IP port would stand in for the maker's.
        {Stop::WhileMonitorWorks,
         "[Port.Auto]\nMonitor=TCPAUTO\nPrintProtocol=TCPF\nPortAddress=10.1.2.3\n" + share,
         ERROR_ACCESS_DENIED,
         {},
         "These ports were not created:|    10.1.2.3|    \\\\server\\queue||",
         1223},
        {Stop::AnswerNo,
         monitorPort("m1") + monitorPort("m2") + share,
         ERROR_ACCESS_DENIED,
         {},
         "These ports were not created:|    m1|    m2|    \\\\server\\queue||",
         1003},
        // The run would wait for the start message of m2 to be closed.
        {Stop::WhileMonitorWorks,
         monitorPort("m1") + monitorPort("m2", "StartMessage=Before m2\n") + share,
         0,
         {"KW_m1"},
         "These ports were added:|    KW_m1||These ports were not created:|    m2|    \\\\server\\queue||",
         1223},
    };
    for (const auto& row : cases) {
        CAPTURE(row.ports);
        const Image image;
        const PortMonitor monitor("Veltis Portvane"), tcp(kStandardTcpMonitor);
        // Cancel opens with the first program, here an action after a reboot, which runs before the ports.
        PutFile(image.Kitwrt() + "KW.INI", monitor.IniSection() + "[SilentInstall]\nForceReboot=ON\n");
        if (row.stop == Stop::WhileMonitorWorks) monitor.Hold(true);
        if (row.monitorError != 0) {
            monitor.FailWith(row.monitorError);
        } else {
            monitor.StopFailing();
        }
        const std::string question = row.stop == Stop::AnswerNo ? "ErrorOccuredMessage=ON\n" : "";
        RemoveEntry(TempFolder() + "tvqz_summ.csv");
        const Process wizard = StartRun(image, "LogSummary=ON\n" + question + App("RunOnce") + row.ports);
        if (row.stop == Stop::WhileMonitorWorks) {
            REQUIRE(WaitUntil([&] { return !monitor.PendingRequest().empty(); }));
            AnswerCancel(WaitForDialog(IDC_PROGRESS_BAR), IDYES);
            monitor.Hold(false);
        } else if (row.stop == Stop::InStartMessage) {
            const DialogDriver message = WaitForMessageBox("Before m1");
            AnswerCancel(WaitForDialog(IDC_PROGRESS_BAR), IDYES);
            message.PressAndClose(IDOK);
        } else {
            WaitForMessageBox("go on?").PressAndClose(IDNO);
        }
        CHECK(Finish(wizard) == row.exitCode);
        CHECK(monitor.Ports() == row.madeByMonitor);
        CHECK(tcp.Ports().empty());
        CHECK_FALSE(SpoolerHasPort("\\\\server\\queue"));
        CHECK_MESSAGE(Contains(LogText(), row.listed), LogText());
        CHECK(Contains(FileBytes(TempFolder() + "tvqz_summ.csv"), ",NG,"));
    }
}

TEST_CASE("a cancel that is confirmed behind an item's end message wins over the item's reboot") {
    const Image image;
    const Process wizard =
        StartRun(image, App("A", "/waitfile C:\\go /report 20000 0", "EndMessage=After A\n") + App("B"));
    WaitUntilRunning(1).Press(IDC_CANCEL);
    const DialogDriver question = WaitForMessageBox("Do you want to quit?");
    PutFile("C:\\go", "");
    const DialogDriver message = WaitForMessageBox("After A");
    // The answer reaches the page only when the newer box has closed and the item has been dealt with.
    question.Press(IDYES);
    REQUIRE(WaitUntil([&] { return !IsWindowVisible(question.Handle()); }));
    message.PressAndClose(IDOK);
    CHECK(Finish(wizard) == 1223);
}

TEST_CASE("three dependants run in the order that the licence page shows") {
    const Image image;
    PutFile(image.Kitwrt() + "KW.INI", "[SilentInstall]\nDependTQXNComponent=A,B,C\n");
    image.PutScenario(App("A") + App("B") + App("C") + App("D"));
    const Process wizard = image.StartWizard();
    const Strings listed = SplitLines(WaitForDialog(IDC_SCENARIO_COMPONENTS).Item(IDC_SCENARIO_COMPONENTS).Text());
    AgreeToLicense();
    CHECK(Finish(wizard) == 0);
    CHECK(Calls() == listed);
}

TEST_CASE("a watched program that ends without its report, also after progress, fails its item") {
    for (const std::string steps : {"/exit", "/progress 50 /exit"}) {
        CAPTURE(steps);
        const Image image;
        image.UseWatchedSetup();
        RemoveEntry(TempFolder() + "tvqz_summ.csv");
        CHECK(Finish(StartRun(image, "LogSummary=ON\n" + App("A", steps) + App("B"))) == 1003);
        CHECK(Calls() == Strings{"A"});
        const std::string log = LogText();
        CHECK_MESSAGE((Contains(log, "'A' ended without its report.|") && !Contains(log, "cancelled")), log);
        const Strings summary = SplitLines(FileBytes(TempFolder() + "tvqz_summ.csv"));
        REQUIRE(summary.size() == 2);
        CHECK(SplitExactly(summary[1], ',').at(3) == "NG");
    }
}

TEST_CASE("the report shows this run, and saves the whole log or says why not") {
    const Image image;
    PutFile(TempFolder() + "INTQXN.LOG", "Add Drivers and Utilities Wizard install log\r\nan earlier run\r\n");
    const Process wizard = StartRun(image, "LogAppend=ON\n" + App("A"));
    WaitForFinishPage().Press(IDC_REPORT);
    const DialogDriver report = WaitForDialog(IDC_CLIPBOARD);
    const std::string text = report.Item(IDC_REPORT_TEXT).Text();
    CHECK((Contains(text, "'A' was installed") && !Contains(text, "earlier")));
    report.Press(IDC_CLIPBOARD);
    CHECK(WaitUntil([] { return IsClipboardFormatAvailable(CF_TEXT); }));

    const auto save = [&] {
        constexpr int kFileTypeBox = 0x470;
        report.Press(IDC_SAVE);
        WaitForDialog(kFileTypeBox).Press(IDOK);
    };
    save();
    CHECK(WaitUntil(
        [] { return ReadFileBytes(TempFolder() + "Kwlog.txt") == ReadFileBytes(TempFolder() + "INTQXN.LOG"); }));
    REQUIRE(
        WaitUntil([] { return RemoveEntry(TempFolder() + "Kwlog.txt") && RemoveEntry(TempFolder() + "INTQXN.LOG"); }));
    save();
    WaitForMessageBox("could not be saved").PressAndClose(IDOK);
    report.PressAndClose(IDC_REPORT_OK);
    CHECK(Finish(wizard) == 0);
}

TEST_CASE("on Windows 98 a report too long for its box shows its end and says so, and Save keeps it whole") {
    const struct {
        const char* windows;
        const char* language;
        const char* note;
    } cases[] = {
        {"win98", "0411", "ﾛｸﾞが長すぎるため、最後の部分だけを表示しています。[保存]ではﾛｸﾞ全体が保存されます。"},
        {"win98", "0409", "The log is too long for this window, which shows only its end. Save keeps the whole log."},
        {"winxp", "0409", nullptr},
    };
    for (const auto& [windows, language, note] : cases) {
        CAPTURE(std::string(windows));
        CAPTURE(std::string(language));
        SetWindowsVersion(windows);
        const Image image;
        image.SkipLicense();
        // Each name stands in the log several times, so that the log is far longer than a box of Windows 9x holds.
        std::string sections;
        for (const char* name : {"A", "B", "C"}) {
            sections += std::string("[Install.") + name + "]\nComponentName=" + name + std::string(40'000, '-') +
                        "表\nComponentKind=Application\nSetup=..\\APP\\Setup.exe " + name + " /record " + kCallsFile +
                        " %INSTMSGPARAM%\n";
        }
        PutFile(image.Root() + "Scenario.ini",
                std::string("[Generic]\nFileVersion=1.0\nDisplayLanguageID=") + language + "\n" + sections);
        const Process wizard = image.StartWizard();
        WaitForFinishPage().Press(IDC_REPORT);
        const DialogDriver report = WaitForDialog(IDC_CLIPBOARD);
        const std::string text = report.Item(IDC_REPORT_TEXT).Text();
        const std::string log = FileBytes(TempFolder() + "INTQXN.LOG");
        REQUIRE(log.size() > 0x10000);
        if (note) {
            // The note is in view.
            CHECK(WaitUntil([&] { return report.Item(IDC_REPORT_TEXT).Send(EM_GETFIRSTVISIBLELINE) == 0; }));
            report.Screenshot(std::string("report-shortened-") + language);
            const std::string head = std::string(note) + "\r\n\r\n";
            CHECK(text.size() < 0x10000);
            CHECK(text.starts_with(head));
            CHECK(log.ends_with(text.substr(head.size())));
            CHECK(Contains(log, "\r\n" + text.substr(head.size())));
        } else {
            CHECK(text == log);
        }

        // Copy takes what the box shows, and Save the whole log.
        REQUIRE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        report.Press(IDC_CLIPBOARD);
        std::string copied;
        CHECK(WaitUntil([&] {
            if (!OpenClipboard(nullptr)) return false;
            const HANDLE data = GetClipboardData(CF_TEXT);
            const char* locked = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
            copied = locked ? locked : "";
            if (locked) GlobalUnlock(data);
            CloseClipboard();
            return !copied.empty();
        }));
        CHECK(copied == text);
        constexpr int kFileTypeBox = 0x470;
        report.Press(IDC_SAVE);
        WaitForDialog(kFileTypeBox).Press(IDOK);
        CHECK(WaitUntil([&] { return ReadFileBytes(TempFolder() + "Kwlog.txt") == log; }));
        REQUIRE(WaitUntil([] { return RemoveEntry(TempFolder() + "Kwlog.txt"); }));
        report.PressAndClose(IDC_REPORT_OK);
        CHECK(Finish(wizard) == 0);
    }
}

TEST_CASE("Wipewell removes the image, at once after a refusal and at the next boot after a run") {
    for (const bool agree : {false, true}) {
        const Image image;
        const std::string parent = ParentFolder(image.Root());
        PutFile(parent + "kept.txt", "");
        image.PutScenario("Wipewell=ON\n" + App("A"));
        const Process wizard = image.Launch();
        const auto countEntries = [&] { return ListFolder(parent).value().size(); };
        if (agree) {
            AgreeToLicense();
            CHECK(Finish(wizard) == 0);
            REQUIRE(WaitUntil([&] { return countEntries() == 2; }));
            Process(SystemFolder() + "wineboot.exe").WaitForExit();
        } else {
            WaitForDialog(IDC_SCENARIO_COMPONENTS).PressKey(VK_ESCAPE);
            CHECK(wizard.WaitForExit() == 1223);
        }
        CHECK(WaitUntil([&] { return countEntries() == 1; }));
        CHECK(PathExists(parent + "kept.txt"));
    }
}
