// The component, automatic and quick modes, on the sample image.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/run_keys.h"
#include "e2e/wizard/image.h"
#include "support/port_monitor.h"
#include "wizard/app/main_frame.h"

using namespace kw;
using namespace kw::test;

namespace {

enum ComponentRow { kPageDriver, kFaxDriver, kViewer, kMonitor, kPostScript, kSheafcraft };
constexpr int kBox = 8;
constexpr int kText = 110;
constexpr int kHeader = -1;
constexpr int kAddressColumn = 2;

const std::string kQuick = "-quick -kind PrinterDriver -display 409";

Strings Installed() {
    return Calls(TempFolder() + "installed.txt");
}

std::string InputValue(const std::string& section, const std::string& key) {
    return ReadProfileValue(TempFolder() + "drivers.ini", section, key).value_or("(absent)");
}

Image SampleWithoutLicense() {
    Image image = Image::Sample();
    image.SkipLicense();
    return image;
}

void EditDescription(const Image& image, const std::string& what, const std::string& with) {
    const std::string path = image.Kitwrt() + "KW.DSC";
    REQUIRE(Contains(FileBytes(path), what));
    PutFile(path, ReplaceAll(FileBytes(path), what, with));
}

void ClickRow(const DialogDriver& page, int list, int row, int x) {
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(page.Item(list).Send(LVM_GETHEADER)), &header);
    constexpr int kRowHeight = 18;
    page.Click(list, x, header.bottom - header.top + row * kRowHeight + kRowHeight / 2);
}

/// Where the middle of a column lies, from the list's left edge.
int MiddleOfColumn(const DialogDriver& page, int list, int column) {
    int left = 0;
    for (int before = 0; before < column; ++before)
        left += static_cast<int>(page.Item(list).Send(LVM_GETCOLUMNWIDTH, before));
    return left + static_cast<int>(page.Item(list).Send(LVM_GETCOLUMNWIDTH, column)) / 2;
}

/// The width of the text in the list's font, as the list, in the wizard's process, measures it.
int WidthInList(const WindowRef& list, const std::string& text) {
    DWORD id = 0;
    GetWindowThreadProcessId(list.Handle(), &id);
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, id);
    REQUIRE(process);
    void* copy = VirtualAllocEx(process, nullptr, text.size() + 1, MEM_COMMIT, PAGE_READWRITE);
    const bool written = copy && WriteProcessMemory(process, copy, text.c_str(), text.size() + 1, nullptr);
    const int width = written ? static_cast<int>(list.Send(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(copy))) : 0;
    if (copy) VirtualFreeEx(process, copy, 0, MEM_RELEASE);
    CloseHandle(process);
    REQUIRE(written);
    return width;
}

bool SelectsRow(const DialogDriver& page, int list, int row) {
    return WaitUntil([&] { return page.Item(list).Send(LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0; });
}

/// Each component of the sample has a size of its own, so the total tells which are ticked.
void CheckTotal(const DialogDriver& page, int kilobytes) {
    const std::string ending = "  " + std::to_string(kilobytes) + " KB";
    const bool shown = WaitUntil([&] { return page.Item(IDC_TOTAL_SIZE).Text().ends_with(ending); });
    REQUIRE_MESSAGE(shown, page.Item(IDC_TOTAL_SIZE).Text(), " instead of", ending);
}

void Toggle(const DialogDriver& page, int row, int newTotal) {
    ClickRow(page, IDC_COMPONENT_LIST, row, kBox);
    CheckTotal(page, newTotal);
}

DialogDriver WaitForPrinters(int rows) {
    const DialogDriver page = WaitForDialog(IDC_PRINTER_LIST);
    REQUIRE(WaitUntil([&] { return page.Item(IDC_REFRESH).IsEnabled(); }));
    CHECK(page.Item(IDC_PRINTER_LIST).Send(LVM_GETITEMCOUNT) == rows);
    return page;
}

/// The Tab key visits these controls, of which the last has the focus before and after.
void CheckTabOrder(const DialogDriver& dialog, std::initializer_list<int> ids) {
    REQUIRE(WaitUntil([&] { return dialog.FocusedId() == std::rbegin(ids)[0]; }));
    for (const int id : ids) {
        dialog.PressKey(VK_TAB);
        const bool reached = WaitUntil([&] { return dialog.FocusedId() == id; });
        REQUIRE_MESSAGE(reached, "the focus is on ", dialog.FocusedId(), " instead of ", id);
    }
}

void ShowEveryPage(const std::string& language) {
    const Image image = Image::Sample();
    const Process wizard = image.StartWizard("-quick -kind x -display " + language);
    const DialogDriver license = WaitForDialog(IDC_AGREE);
    CHECK(license.Item(IDC_LICENSE_TEXT).Text() ==
          FileBytes(image.Kitwrt() + (language == "0411" ? "SLA\\KWSLAJPN.TXT" : "SLA\\KWSLAENG.TXT")));
    license.Screenshot("license-" + language);
    // By keyboard alone: from Cancel over the text to the first radio button.
    for (const WORD key : {VK_TAB, VK_TAB, VK_SPACE}) license.PressKey(key);
    REQUIRE(WaitUntil([&] { return license.Item(IDC_NEXT).IsEnabled(); }));
    license.PressKey(VK_RETURN);

    const DialogDriver printers = WaitForPrinters(5);
    printers.Screenshot("printers-" + language);
    CheckTabOrder(printers, {IDC_MANUAL, IDC_REFRESH, IDC_BACK, IDC_CANCEL, IDC_PRINTER_LIST});
    PutFile(image.Kitwrt() + "NVDQ.DLL", FileBytes(BuildPath("tests\\e2e\\wizard\\NVDQ.DLL")));
    for (const bool byEscape : {true, false}) {
        printers.Press(IDC_REFRESH);
        const DialogDriver wait = WaitForDialog(IDC_WAIT_ANIMATION);
        if (byEscape) wait.Screenshot("searching-" + language);
        byEscape ? wait.PressKey(VK_ESCAPE) : wait.Press(IDC_CANCEL);
        wait.WaitUntilClosed();
        WaitForPrinters(2);
    }

    printers.Press(IDC_MANUAL);
    const DialogDriver hint = WaitForMessageBox(" Veltis Portvane");
    hint.Screenshot("hint-" + language);
    hint.PressAndClose(IDYES);
    const DialogDriver components = WaitForDialog(IDC_COMPONENT_LIST);
    CHECK_FALSE(components.IsVisible(IDC_BACK));
    CheckTabOrder(components, {IDC_CANCEL, IDC_COMPONENT_LIST, IDC_NEXT});
    ClickRow(components, IDC_COMPONENT_LIST, kViewer, kText);
    components.Press(IDC_SELECT_LANGUAGE);
    const DialogDriver languages = WaitForDialog(IDC_LANGUAGE_LIST);
    languages.Screenshot("language-" + language);
    CheckTabOrder(languages, {IDCANCEL, IDC_LANGUAGE_LIST, IDOK});
    languages.PressKey(VK_ESCAPE);
    languages.WaitUntilClosed();
    components.Screenshot("components-" + language);
    components.PressAndClose(IDC_NEXT);

    const DialogDriver again = WaitForDialog(IDC_COMPONENT_LIST);
    again.Screenshot("components-installed-" + language);
    again.PressKey(VK_RETURN);
    const DialogDriver finish = WaitForFinishPage();
    finish.Screenshot("finish-actions-" + language);
    finish.PressKey(VK_ESCAPE);
    CheckTabOrder(finish, {IDC_FINISH_TEXT, IDC_FIRST_ACTION, IDC_REPORT, IDC_FINISH});
    finish.Press(IDC_REPORT);
    const DialogDriver report = WaitForDialog(IDC_CLIPBOARD);
    CheckTabOrder(report, {IDC_REPORT_TEXT, IDC_CLIPBOARD, IDC_SAVE, IDC_REPORT_OK});
    report.PressKey(VK_ESCAPE);
    report.WaitUntilClosed();
    CHECK(Finish(wizard) == 0);
    CHECK(Installed() == Strings{"viewer-" + language, "drivers"});
}

}  // namespace

TEST_CASE("every page, from the quick mode over to the component mode, in Japanese") {
    ShowEveryPage("0411");
}

TEST_CASE("every page, from the quick mode over to the component mode, in English (English Windows)") {
    ShowEveryPage("0409");
}

TEST_CASE("components are ticked by the rules, installed in their language, and then greyed") {
    const Image image = SampleWithoutLicense();
    const Process wizard = image.StartWizard("-display 409");
    const DialogDriver page = WaitForDialog(IDC_COMPONENT_LIST);
    CheckTotal(page, 5200 + 1200);
    Toggle(page, kPostScript, 5200 + 1200 + 2400);
    Toggle(page, kSheafcraft, 48000);
    Toggle(page, kFaxDriver, 1800);
    page.PressKey(VK_SPACE);
    CheckTotal(page, 0);
    CHECK(WaitUntil([&] { return !page.Item(IDC_NEXT).IsEnabled(); }));
    page.PressKey(VK_SPACE);
    CheckTotal(page, 1800);
    Toggle(page, kPageDriver, 1800 + 5200);

    ClickRow(page, IDC_COMPONENT_LIST, kMonitor, kText);
    REQUIRE(SelectsRow(page, IDC_COMPONENT_LIST, kMonitor));
    CHECK(WaitUntil([&] { return !page.Item(IDC_SELECT_LANGUAGE).IsEnabled(); }));
    Toggle(page, kViewer, 1800 + 5200 + 1200);
    page.Press(IDC_SELECT_LANGUAGE);
    const DialogDriver languages = WaitForDialog(IDC_LANGUAGE_LIST);
    languages.Item(IDC_LANGUAGE_LIST).Send(WM_KEYDOWN, VK_END);
    CHECK(languages.Item(IDC_CHOSEN_LANGUAGE).Text() == "German");
    languages.PressAndClose(IDOK);
    page.PressAndClose(IDC_NEXT);

    const DialogDriver again = WaitForDialog(IDC_COMPONENT_LIST);
    CHECK(Installed() == Strings{"viewer-0407", "drivers"});
    CHECK(InputValue("Install.Page printer driver.Winnt4_0", "SourcePath") == "..\\DRIVERS\\NT4");
    CHECK(InputValue("Install.Fax driver.Win2k_0", "DefaultDriver") == "Tarvo MF-900 Fax");
    CHECK(InputValue("SortItem", "DriverSortNo") == "4");
    CHECK((again.Item(IDC_CANCEL).Text() == "Finish" && !again.IsVisible(IDC_BACK)));
    for (const int greyed : {kPageDriver, kFaxDriver, kViewer, kSheafcraft})
        ClickRow(again, IDC_COMPONENT_LIST, greyed, kBox);
    Toggle(again, kMonitor, 300);
    again.PressAndClose(IDC_NEXT);

    WaitForDialog(IDC_COMPONENT_LIST).Press(IDC_CANCEL);
    const DialogDriver finish = WaitForFinishPage();
    CHECK(finish.Item(IDC_FIRST_ACTION).Text() == "Open the read-me file");
    const RegistryKey opener = RegistryKey::Create(HKEY_CLASSES_ROOT, "txtfile\\shell\\open\\command", KEY_WRITE);
    REQUIRE(opener.SetText("", Quote(image.Root() + "APP\\Setup.exe") + " /copy \"%1\" C:\\opened.txt"));
    REQUIRE(RegistryKey::Create(HKEY_CLASSES_ROOT, ".txt", KEY_WRITE).SetText("", "txtfile"));
    finish.Press(IDC_FIRST_ACTION);
    CHECK(Finish(wizard) == 0);
    CHECK(WaitUntil([&] { return ReadFileBytes("C:\\opened.txt") == FileBytes(image.Root() + "README.TXT"); }));
    CHECK(Installed() == Strings{"viewer-0407", "drivers", "monitor"});
    CHECK(Contains(LogText(),
                   "'Tamsel Viewer' was installed.|    Language=German||'Page printer driver' was installed.|    "
                   "Language=English||'Fax driver' was"));
}

TEST_CASE("a component that is installed alone runs last, and the wizard closes unless it has something to tell") {
    const Image image = SampleWithoutLicense();
    const auto installWithPostScript = [&](const std::string& language = "409") {
        Process wizard = image.StartWizard("-display " + language);
        const DialogDriver page = WaitForDialog(IDC_COMPONENT_LIST);
        Toggle(page, kPostScript, 5200 + 1200 + 2400);
        page.PressAndClose(IDC_NEXT);
        return wizard;
    };
    const auto postScriptRuns = [] { return std::ranges::count(Installed(), "postscript"); };
    const std::string started =
        "'PostScript driver' was started and goes on by itself.|    Language=English||The installation is complete.|";
    EditDescription(image, "postscript /record", "postscript /waitfile C:\\go /record");
    // The component takes over once it has started, and the log does not tell it installed.
    CHECK(installWithPostScript().WaitForExit() == 0);
    CHECK(Installed() == Strings{"viewer-0409", "drivers"});
    CHECK_MESSAGE(LogText().ends_with(started), LogText());
    PutFile("C:\\go", "");
    CHECK(WaitUntil([&] { return postScriptRuns() == 1; }));

    // One that waits for the wizard to close does not hold it open, also when it was told where to report.
    EditDescription(image, "/waitfile C:\\go", "%INSTMSGPARAM% /waitclosed");
    CHECK(installWithPostScript().WaitForExit() == 0);
    CHECK_MESSAGE(LogText().ends_with(started), LogText());
    CHECK(WaitUntil([&] { return postScriptRuns() == 2; }));

    // An earlier component asks for a restart, which would cut short the one that goes on by itself: the page and
    // the log leave it for later, and the wizard closes without restarting the PC.
    const struct {
        const char* language;
        const char* finishBlock;
    } restartCases[] = {
        {"409",
         "The installation is complete.|    A restart is needed to complete the installation. Restart the computer "
         "once the component that goes on by itself has finished.|"},
        {"411",
         "ｲﾝｽﾄｰﾙは正常に終了しました。|    導入を完了するには再起動が必要です。単独で続行しているｺﾝﾎﾟｰﾈﾝﾄが終了して"
         "から、再起動してください。|"},
    };
    EditDescription(image, "viewer-%LANGUAGE_ID%", "viewer /report 10000 0");
    EditDescription(image, "/waitclosed", "/waitclosed /waitfile C:\\go");
    for (const auto& [language, finishBlock] : restartCases) {
        CAPTURE(language);
        const auto runsBefore = postScriptRuns();
        REQUIRE(RemoveEntry("C:\\go"));
        // A restart would run it, and so remove it.
        REQUIRE(WriteRunOnceValue("witness", Quote(image.Root() + "APP\\Setup.exe") + " /record C:\\rebooted"));
        const Process needsReboot = installWithPostScript(language);
        const DialogDriver page = WaitForFinishPage();
        page.Screenshot("finish-restart-after-alone-" + std::string(language));
        CHECK((page.IsVisible(IDC_REBOOT_LATER) && page.Item(IDC_REBOOT_LATER).IsChecked()));
        CHECK_FALSE((page.Item(IDC_REBOOT_NOW).IsEnabled() || page.Item(IDC_REBOOT_NOW).IsChecked()));
        page.Press(IDC_FINISH);
        CHECK(needsReboot.WaitForExit() == 0);
        CHECK_MESSAGE(LogText().ends_with(finishBlock), LogText());
        PutFile("C:\\go", "");
        CHECK(WaitUntil([&] { return postScriptRuns() == runsBefore + 1; }));
        CHECK(RunOnceValueExists("witness"));
        CHECK_FALSE(PathExists("C:\\rebooted"));
    }

    PutFile(image.Root() + "DRIVERS\\Broken.exe", "not a program");
    EditDescription(image, "Setup.exe postscript", "Broken.exe");
    CHECK(Finish(installWithPostScript()) == 1003);
    CHECK(Contains(LogText(), "could not be run"));
}

TEST_CASE("components whose OneInstall is neither ON, EXCLUSIVE nor OFF are installed as the page shows them") {
    const Image image = SampleWithoutLicense();
    EditDescription(image, "OneInstall=ON", "OneInstall=YES");
    EditDescription(image, "OneInstall=EXCLUSIVE", "OneInstall=");
    const Process wizard = image.StartWizard("-display 409");
    const DialogDriver page = WaitForDialog(IDC_COMPONENT_LIST);
    CHECK_FALSE(Contains(page.Item(IDC_GUIDE).Text(), "cannot be selected together"));
    Toggle(page, kPostScript, 5200 + 1200 + 2400);
    // Neither takes the other's tick away.
    Toggle(page, kSheafcraft, 5200 + 1200 + 2400 + 48000);
    page.PressAndClose(IDC_NEXT);

    const DialogDriver again = WaitForDialog(IDC_COMPONENT_LIST);
    CHECK(Installed() == Strings{"viewer-0409", "postscript", "sheafcraft", "drivers"});
    CHECK(WaitUntil([&] { return again.Item(IDC_CANCEL).Text() == "Finish"; }));
    again.PressAndClose(IDC_CANCEL);
    CHECK(Finish(wizard) == 0);
    CHECK(Contains(LogText(), "'PostScript driver' was installed."));
    CHECK(Contains(LogText(), "'Sheafcraft' was installed."));
}

TEST_CASE("the first component that fails or is cancelled ends the run, and a failure is logged") {
    const struct {
        const char* steps;
        DWORD exitCode;
    } cases[] = {{"/report 1 77", 1003}, {"/report 2 77", 1223}, {"/report 3 77", 1003}, {"/exit", 1003}};
    for (const auto& [steps, exitCode] : cases) {
        INFO(std::string(steps));
        const Image image = SampleWithoutLicense();
        const std::string viewer = "viewer-%LANGUAGE_ID% /record \"%TEMP%\\installed.txt\"";
        EditDescription(image, viewer, viewer + " " + steps);
        PutFile(image.Root() + "APPS\\Setup.ini", "");
        RemoveEntry(TempFolder() + "installed.txt");
        CHECK(Finish(image.StartWizard("-skip")) == exitCode);
        CHECK(Installed() == Strings{"viewer-0411"});
        const std::string log = LogText();
        const bool noReport = std::string(steps) == "/exit";
        CHECK_MESSAGE(Contains(log, "'Tamsel Viewer'は結果を報告せずに終了しました。") == noReport, log);
        // A failure that the program reports is logged with its result code.
        if (!noReport) {
            CHECK_MESSAGE((Contains(log, "'Tamsel Viewer'") && Contains(log, "=77|")) == (exitCode == 1003), log);
        }
    }
}

TEST_CASE("drivers alone count as a run, and the main window is usable again after it") {
    const Image image = SampleWithoutLicense();
    const Process wizard = image.StartWizard("-kind PrinterDriver -display 409");
    WaitForDialog(IDC_COMPONENT_LIST).PressAndClose(IDC_NEXT);
    const DialogDriver again = WaitForDialog(IDC_COMPONENT_LIST);
    CHECK(Installed() == Strings{"drivers"});
    CHECK(IsWindowEnabled(FindWindowA(kMainFrameClass, nullptr)));
    REQUIRE(again.Item(IDC_CANCEL).Text() == "Finish");
    again.PressAndClose(IDC_CANCEL);
    CHECK(Finish(wizard) == 0);
}

TEST_CASE("the automatic mode installs exactly the pre-selected components") {
    const Image image = SampleWithoutLicense();
    EditDescription(image, "OneInstall=ON", "OneInstall=ON\r\nCustom=ON");
    EditDescription(image, "SetDir=..", "SetDir=..\\");
    PutFile(image.Root() + "APPS\\Setup.ini", "");
    CHECK(Finish(image.StartWizard("-skip")) == 0);
    CHECK(Installed() == Strings{"viewer-0411", "drivers"});
    CHECK(InputValue("Install.ページプリンタ ドライバ.Win2k_0", "SourcePath") == "..\\DRIVERS\\2K_JPN");

    REQUIRE(RemoveEntry(TempFolder() + "INPUTQXN.INI"));
    PutFile(TempFolder() + "INPUTQXN.INI\\in the way", "");
    CHECK(Finish(image.StartWizard("-skip -kind printerdriver")) == 1003);
    CHECK(Installed().size() == 2);
}

TEST_CASE("with one language there is no way to the language dialog, and Back and Cancel work") {
    const Image image = Image::Sample();
    EditDescription(image, "SupportLanguage=ENGLISH,JAPANESE\r\nSetDir", "SupportLanguage=ENGLISH\r\nSetDir");
    const Process wizard = image.StartWizard("");
    AgreeToLicense();
    WaitForDialog(IDC_COMPONENT_LIST).PressAndClose(IDC_BACK);
    AgreeToLicense();
    const DialogDriver page = WaitForDialog(IDC_COMPONENT_LIST);
    CHECK(page.Item(IDC_COMPONENT_LIST).Send(LVM_GETCOLUMNWIDTH, 1) == 0);
    Toggle(page, kViewer, 5200);
    page.Send(WM_COMMAND, IDC_SELECT_LANGUAGE);
    for (const int answer : {IDNO, IDYES}) {
        // The question disables the page as it opens.
        page.PressKeyUntil(VK_ESCAPE, [&] { return !page.IsEnabled(); });
        WaitForMessageBox("Do you want to quit?").PressAndClose(answer);
    }
    CHECK(wizard.WaitForExit() == 1223);
    CHECK(LogText().ends_with("|The installation was cancelled by the user.|"));
}

TEST_CASE("the quick mode installs what a network printer and a local one need") {
    const Image image = SampleWithoutLicense();
    const PortMonitor monitor("Veltis Portvane", "PORTVANE.DLL");
    const Process wizard = image.StartWizard(kQuick);
    const DialogDriver page = WaitForPrinters(5);
    CHECK_FALSE(page.Item(IDC_NEXT).IsEnabled());

    // By address: LP-300 and LP-400 on the local port, 10.1.0.5, 192.168.3.20 (MF-900), 192.168.3.100.
    ClickRow(page, IDC_PRINTER_LIST, kHeader, MiddleOfColumn(page, IDC_PRINTER_LIST, kAddressColumn));
    // The X server does not know of the held key, and a late event of its can release it; the clicks are then repeated.
    REQUIRE(WaitUntil([&] {
        ClickRow(page, IDC_PRINTER_LIST, 1, kText);
        REQUIRE(SelectsRow(page, IDC_PRINTER_LIST, 1));
        keybd_event(VK_CONTROL, 0, 0, 0);
        ClickRow(page, IDC_PRINTER_LIST, 3, kText);
        REQUIRE(SelectsRow(page, IDC_PRINTER_LIST, 3));
        keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
        return page.Item(IDC_PRINTER_LIST).Send(LVM_GETSELECTEDCOUNT) == 2;
    }));
    page.PressAndClose(IDC_NEXT);
    CHECK(Finish(wizard) == 0);

    CHECK(Installed() == Strings{"monitor", "drivers"});
    CHECK(monitor.Ports() == Strings{"KW_192.168.3.20"});
    CHECK(Contains(LogText(), "selected:|    Tarvo LP-400, LPT1:|    Tarvo MF-900, 192.168.3.20||"));
    CHECK(InputValue("Install.Page printer driver.Win2k_0_0", "ComponentName") == "Tarvo LP-400 Page");
    CHECK(InputValue("Install.Fax driver.Win2k_0_0", "ComponentName") == "Tarvo MF-900 Fax");
    CHECK(InputValue(InputValue("PrinterObject.Tarvo LP-400 Page.Win95_0_0", "PortSectionName"), "PortName") ==
          "LPT1:");
    CHECK(InputValue(InputValue("PrinterObject.Tarvo MF-900 Fax.Win2k_2_0", "PortSectionName"), "PortName") ==
          "KW_192.168.3.20");
    CHECK(InputValue("PrinterObject.Tarvo MF-900 Page.Win2k_1_0", "Comment") == "Reception, by the lift");
}

TEST_CASE("the demo's local printer needs no network component") {
    for (const char* version : {"Version=2.0", "Version=1.0"}) {
        const Image image = Image::Sample();
        EditDescription(image, "Version=2.0", version);
        RemoveEntry(TempFolder() + "installed.txt");
        CHECK(Process(BuildPath("samples\\demo.exe"), "--press " + Quote(image.Kitwrt() + "KWQZ.exe") + " " + kQuick)
                  .WaitForExit() == 0);
        CHECK(Installed() == Strings{"drivers"});
    }
}

TEST_CASE("a missing or broken description, model library or table is refused with its message") {
    const struct {
        const char* file;
        std::optional<std::string> content;
        const char* message;
    } cases[] = {
        {"KW.DSC", "no sections", "KW.DSC'"},
        {"KW.DSC", "[Component.A]\nComponentName=A\n", "'Component.A' 'ComponentKind'"},
        {"KW.DSC", "[SetupScript]\nSupportLanguage=ENGLISH\n", "no software"},
        {"KWMODEL.DLL", std::nullopt, "\\KWMODEL.DLL'"},
        {"KWMODEL.DLL", FileBytes(BuildPath("stage\\image\\KITWRT\\NVDQ.DLL")), "'KWMODEL.DLL'"},
        {"KWMODEL.CSV", std::nullopt, "\\KWMODEL.CSV'"},
        {"KWMODEL.CSV", "too,few,columns\n", "'KWMODEL.CSV'"},
        {"KWDAT.IRC", std::nullopt, "\\KWDAT.IRC'"},
        {"RES\\KWHNTENG.TXT", std::nullopt, "KWHNTENG.TXT'"},
        {"..\\APPS\\Setup.exe", std::nullopt, "not valid. 'Tamsel Viewer'"},
    };
    const Image image = Image::Sample();
    for (const auto& [file, content, message] : cases) {
        const std::string path = image.Kitwrt() + file;
        const std::string original = FileBytes(path);
        REQUIRE((content ? WriteFileBytes(path, *content) : RemoveEntry(path)));
        RemoveEntry(TempFolder() + "INTQXN.LOG");
        CheckRefusal(image, kQuick, message);
        const std::string log = LogText();
        CHECK_MESSAGE(log.ends_with("|    Error code=40#1003|"), log);
        PutFile(path, original);
    }
}

TEST_CASE("a language, value, model or action file in another encoding is refused with a message that names it") {
    const Image image = Image::Sample();
    // As they are kept in the sources, in UTF-8.
    const auto utf8Of = [](const char* file) {
        return FileBytes(SourcePath(std::string("samples\\image\\KITWRT\\") + file));
    };
    const std::string mark = "\xEF\xBB\xBF";
    // ヂ in UTF-8.
    const std::string utf8 = "\xE3\x83\x82";
    const struct {
        const char* file;
        std::string content;
    } cases[] = {
        {"KWLNGJPN.IRC", utf8Of("KWLNGJPN.IRC")},
        {"KWDAT.IRC", mark + utf8Of("KWDAT.IRC")},
        {"KWMODEL.CSV", "# " + utf8 + "\r\n" + utf8Of("KWMODEL.CSV")},
        {"KWACTION.IRC", mark + utf8Of("KWACTION.IRC")},
        {"KWACTJPN.IRC", utf8Of("KWACTJPN.IRC")},
    };
    for (const auto& [file, content] : cases) {
        const std::string path = image.Kitwrt() + file;
        const std::string original = FileBytes(path);
        PutFile(path, content);
        CheckRefusal(image, "-quick -kind PrinterDriver -display 411", "保存し直してください。'" + path + "'");
        PutFile(path, original);
    }
    // The device list is the search library's own, which finds nothing in it, as in a broken one: the page offers
    // the local printers alone.
    PutFile(image.Kitwrt() + "NVDQ.CSV", "# " + utf8 + "\r\n" + utf8Of("NVDQ.CSV"));
    image.SkipLicense();
    const Process wizard = image.StartWizard(kQuick);
    WaitForPrinters(2);
}

TEST_CASE("components of one name, whatever its case, keep their own sections of the input file") {
    const Image image = SampleWithoutLicense();
    EditDescription(image, "ComponentName=EXPORT_LANG\r\nComponentKind=PrinterDriver\r\nQuick=ON\r\nDiskSize=1800",
                    "ComponentName=page PRINTER driver\r\nComponentKind=PrinterDriver\r\nQuick=ON\r\nCustom=ON\r\n"
                    "DiskSize=1800");
    CHECK(Finish(image.StartWizard("-skip -kind PrinterDriver -display 409")) == 0);
    CHECK(InputValue("Install.Page printer driver.Win2k_0", "DefaultDriver") ==
          "Tarvo LP-300 Page,Tarvo LP-400 Page,Tarvo MF-900 Page");
    CHECK(InputValue("Install.page PRINTER driver.Win2k_1_0", "DefaultDriver") == "Tarvo MF-900 Fax");

    // The MF-900 on the network needs a driver of each.
    const PortMonitor monitor("Veltis Portvane", "PORTVANE.DLL");
    const Process wizard = image.StartWizard(kQuick);
    const DialogDriver page = WaitForPrinters(5);
    ClickRow(page, IDC_PRINTER_LIST, kHeader, MiddleOfColumn(page, IDC_PRINTER_LIST, kAddressColumn));
    ClickRow(page, IDC_PRINTER_LIST, 3, kText);
    REQUIRE(SelectsRow(page, IDC_PRINTER_LIST, 3));
    page.PressAndClose(IDC_NEXT);
    CHECK(Finish(wizard) == 0);
    CHECK(InputValue("Install.Page printer driver.Win2k_0_0", "ComponentName") == "Tarvo MF-900 Page");
    CHECK(InputValue("Install.page PRINTER driver.Win2k_1_0", "ComponentName") == "Tarvo MF-900 Fax");
    CHECK(InputValue(InputValue("PrinterObject.Tarvo MF-900 Fax.Win2k_1_0", "PortSectionName"), "PortName") ==
          "KW_192.168.3.20");
}

TEST_CASE("the printer page shows whole model names and addresses, and gives the comments the rest") {
    const Strings models{"Tarvo LaserWave 4200 PS", "Tarvo LaserWave 4200 PCL"};
    const Strings addresses{"192.168.100.201", "192.168.100.203", "Printer port", "ﾌﾟﾘﾝﾀﾎﾟｰﾄ"};
    for (const char* language : {"0409", "0411"}) {
        CAPTURE(std::string(language));
        const Image image = SampleWithoutLicense();
        EditDescription(image, "Model=Tarvo LP-300,Tarvo LP-400,Tarvo MF-900",
                        "Model=Tarvo LP-300,Tarvo LP-400,Tarvo MF-900," + Join(models, ","));
        const std::string table = image.Kitwrt() + "KWMODEL.CSV";
        PutFile(table, FileBytes(table) + "Tarvo LaserWave 4200 PS,LW42PS,Component.Page Driver,LW PS\r\n" +
                           "Tarvo LaserWave 4200 PCL,LW42PCL,Component.Page Driver,LW PCL\r\n");
        const std::string devices = image.Kitwrt() + "NVDQ.CSV";
        PutFile(devices, FileBytes(devices) + "LW42PS,192.168.100.201,Second floor,Printer\r\n" +
                             "LW42PCL,192.168.100.202,Second floor,Printer\r\n" +
                             "LW42PS,192.168.100.203,Annex,Printer\r\n");

        const Process wizard = image.StartWizard(std::string("-quick -kind x -display ") + language);
        // More rows than the list shows, so that it needs a scroll bar.
        const DialogDriver page = WaitForPrinters(10);
        page.Screenshot(std::string("printers-long-names-") + language);
        const WindowRef list = page.Item(IDC_PRINTER_LIST);
        const auto width = [&](int column) { return static_cast<int>(list.Send(LVM_GETCOLUMNWIDTH, column)); };
        constexpr int kIcon = 16;
        for (const std::string& model : models) CHECK(width(0) > WidthInList(list, model) + kIcon);
        for (const std::string& address : addresses) CHECK(width(kAddressColumn) > WidthInList(list, address));
        RECT area{};
        GetClientRect(list.Handle(), &area);
        CHECK(width(0) + width(1) + width(kAddressColumn) == area.right);
        page.Press(IDC_CANCEL);
        WaitForMessageBox().PressAndClose(IDYES);
        CHECK(wizard.WaitForExit() == 1223);
    }
}

TEST_CASE("a model that the model table lacks is logged once, also when the quick mode hands over") {
    const Image image = SampleWithoutLicense();
    EditDescription(image, "Model=Tarvo LP-300,", "Model=Tarvo LP-999,Tarvo LP-300,");
    const Process wizard = image.StartWizard("-quick -kind x -display 409");
    WaitForPrinters(5).Press(IDC_MANUAL);
    WaitForMessageBox(" Veltis Portvane").PressAndClose(IDYES);
    const DialogDriver components = WaitForDialog(IDC_COMPONENT_LIST);
    components.PressKeyUntil(VK_ESCAPE, [&] { return !components.IsEnabled(); });
    WaitForMessageBox("Do you want to quit?").PressAndClose(IDYES);
    CHECK(wizard.WaitForExit() == 1223);
    const std::string log = LogText();
    const std::string line = "The model 'Tarvo LP-999' is not in the model table KWMODEL.CSV, so it cannot be chosen.";
    const size_t first = log.find(line);
    CHECK_MESSAGE((first != std::string::npos && log.find(line, first + 1) == std::string::npos), log);
}
