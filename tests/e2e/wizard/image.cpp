#include "e2e/wizard/image.h"

#include <tlhelp32.h>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "wizard/app/main_frame.h"

namespace kw::test {

Image::Image() : root_(NewFolder() + "my イメージ 機能\\") {
    CopyTree(BuildPath("stage\\image"), root_);
    PutFile(root_ + "APP\\Setup.exe", FileBytes(BuildPath("samples\\Setup.exe")));
    RemoveEntry(kCallsFile);
}

Image Image::Sample() {
    Image image;
    CopyTree(BuildPath("samples\\image"), image.root_);
    return image;
}

void Image::PutScenario(const std::string& text) const {
    PutFile(root_ + "Scenario.ini", "[Generic]\nFileVersion=1.0\nDisplayLanguageID=0409\n" + text);
}

void Image::UseWatchedSetup() const {
    PutFile(root_ + "APP\\Setup.ini", "[Startup]\nScriptVer=6.0\n");
}

void Image::SkipLicense() const {
    PutFile(Kitwrt() + "DispCtrl.ini", "[DisplayControl]\nDisplaySLADialog=OFF\n");
}

void Image::UseTwin() const {
    PutFile(Kitwrt() + "KWQZ.exe", FileBytes(BuildPath("tests\\e2e\\wizard\\KWQZ.exe")));
}

Process Image::StartWizard(const std::string& arguments) const {
    return Process(Kitwrt() + "KWQZ.exe", arguments, "C:\\");
}

Process Image::Launch(const std::string& arguments) const {
    const Process launcher(root_ + "QZSetup.exe", arguments, "C:\\");
    Process wizard = WaitForWizard();
    CHECK(launcher.WaitForExit() == 0);
    return wizard;
}

std::string App(const std::string& name, const std::string& steps, const std::string& moreKeys) {
    return "[Install." + name + "]\nComponentName=" + name + "\nComponentKind=Application\nSetup=..\\APP\\Setup.exe " +
           name + " /record " + kCallsFile + " " + steps + " %INSTMSGPARAM%\n" + moreKeys;
}

std::string Driver(const std::string& name, const std::string& steps) {
    return App(name, "/copy \"%INPUTFILE%\" C:\\input.ini " + steps, "SupportOS=Win2k\n");
}

Strings Calls(const std::string& file) {
    Strings names;
    for (const std::string& line : SplitLines(ReadFileBytes(file).value_or("")))
        names.push_back(SplitString(line, ' ').at(0));
    return names;
}

std::string LogText() {
    return ReplaceAll(FileBytes(TempFolder() + "INTQXN.LOG"), "\r\n", "|");
}

void CheckRefusal(const Image& image, const std::string& arguments, const std::string& message) {
    CAPTURE(arguments);
    const Process wizard = image.StartWizard(arguments);
    const DialogDriver box = WaitForMessageBox();
    CHECK_MESSAGE(Contains(box.Message(), message), box.Message());
    box.PressAndClose(IDOK);
    CHECK(wizard.WaitForExit() == 1003);
    CHECK(Calls().empty());
}

Process WaitForWizard() {
    DWORD id = 0;
    REQUIRE(WaitUntil([&] { return GetWindowThreadProcessId(FindWindowA(kMainFrameClass, nullptr), &id) != 0; }));
    return Process(id);
}

size_t CountWizards() {
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    REQUIRE(snapshot);
    size_t count = 0;
    PROCESSENTRY32 entry{sizeof entry};
    for (BOOL more = Process32First(snapshot.Get(), &entry); more; more = Process32Next(snapshot.Get(), &entry))
        count += lstrcmpiA(entry.szExeFile, "KWQZ.exe") == 0;
    return count;
}

void AgreeToLicense() {
    const DialogDriver page = WaitForDialog(IDC_SCENARIO_COMPONENTS);
    page.Press(IDC_AGREE);
    page.PressAndClose(IDC_NEXT);
}

DialogDriver WaitForFinishPage() {
    return WaitForDialog(IDC_REBOOT_QUESTION);
}

DWORD Finish(const Process& wizard) {
    const DialogDriver page = WaitForFinishPage();
    if (!page.Item(IDC_FINISH).IsEnabled()) {
        page.Press(IDC_REPORT);
        WaitForDialog(IDC_CLIPBOARD).PressAndClose(IDC_REPORT_OK);
    }
    if (page.IsVisible(IDC_REBOOT_LATER)) page.Press(IDC_REBOOT_LATER);
    page.Press(IDC_FINISH);
    return wizard.WaitForExit();
}

}  // namespace kw::test
