// The licence page in the wizard modes and in a scenario: what it offers at first, and its ways out.
#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "e2e/wizard/image.h"
#include "launcher/recording_wizard.h"

using namespace kw;
using namespace kw::test;

namespace {

const std::string kComponents = "-display 409";
const std::string kScenario = "-file ..\\Scenario.ini";

void AddKey(const std::string& path, const std::string& section, const std::string& line) {
    const std::string header = "[" + section + "]\r\n";
    const std::string text = FileBytes(path);
    PutFile(path, Contains(text, header) ? ReplaceAll(text, header, header + line + "\r\n")
                                         : text + "\r\n" + header + line + "\r\n");
}

}  // namespace

TEST_CASE("the licence page opens with the preset of the description, or of the catalogue in a scenario") {
    const struct {
        std::string arguments;
        const char* file;
        const char* line;
        int chosen;
    } cases[] = {
        {kComponents, "KW.DSC", "AgreeSLA=agree", IDC_AGREE},
        {kComponents, "KW.DSC", "AgreeSLA=DisAgree", IDC_DISAGREE},
        // Without the key the description says "None", and the catalogue's preset is only for scenarios.
        {kComponents, "KW.INI", "AgreeSLA=Agree", 0},
        {kScenario, "KW.INI", "AgreeSLA=Agree", IDC_AGREE},
        {kScenario, "KW.INI", "AgreeSLA=DISAGREE", IDC_DISAGREE},
        {kScenario, "KW.DSC", "AgreeSLA=Agree", 0},
    };
    for (const auto& [arguments, file, line, chosen] : cases) {
        CAPTURE(arguments);
        CAPTURE(std::string(file) + " " + line);
        const Image image = Image::Sample();
        image.PutScenario(App("A"));
        AddKey(image.Kitwrt() + file, file == std::string("KW.DSC") ? "SetupScript" : "Generic", line);
        const Process wizard = image.StartWizard(arguments);

        const DialogDriver page = WaitForDialog(IDC_AGREE);
        const bool agreed = chosen == IDC_AGREE;
        CHECK(page.Item(IDC_AGREE).IsChecked() == agreed);
        CHECK(page.Item(IDC_DISAGREE).IsChecked() == (chosen == IDC_DISAGREE));
        CHECK(page.Item(IDC_NEXT).IsEnabled() == agreed);
        const int focused = agreed ? IDC_NEXT : IDC_CANCEL;
        CHECK_MESSAGE(WaitUntil([&] { return page.FocusedId() == focused; }), "the focus is on ", page.FocusedId());
        if (!agreed) {
            page.Press(IDC_AGREE);
            CHECK(WaitUntil([&] { return page.Item(IDC_NEXT).IsEnabled(); }));
            page.Press(IDC_CANCEL);
            CHECK(wizard.WaitForExit() == 1223);
            continue;
        }
        page.PressKey(VK_RETURN);
        if (arguments == kScenario) {
            CHECK(Finish(wizard) == 0);
            CHECK(Calls() == Strings{"A"});
        } else {
            WaitForDialog(IDC_COMPONENT_LIST).Press(IDC_CANCEL);
            WaitForMessageBox("Do you want to quit?").PressAndClose(IDYES);
            CHECK(wizard.WaitForExit() == 1223);
        }
    }
}

TEST_CASE("Cancel, Esc and the close box end the licence page, and each starts the eraser") {
    enum class Way { Cancel, Escape, CloseBox };
    const struct {
        Way way;
        const char* arguments;
        const char* scenario;
    } cases[] = {
        {Way::Cancel, "-display 409", ""},
        {Way::Escape, "-quick -kind PrinterDriver -display 409", ""},
        {Way::CloseBox, "-file ..\\Scenario.ini", "..\\Scenario.ini"},
    };
    for (const auto& [way, arguments, scenario] : cases) {
        CAPTURE(std::string(arguments));
        const Image image = Image::Sample();
        image.PutScenario(App("A"));
        // It notes how it was started.
        PutFile(image.Kitwrt() + "KWEraser.exe", FileBytes(BuildPath("tests\\launcher\\recording_wizard.exe")));
        RemoveEntry(kWizardRecord);
        const Process wizard = image.StartWizard(arguments);

        const DialogDriver page = WaitForDialog(IDC_AGREE);
        switch (way) {
            case Way::Cancel: page.Press(IDC_CANCEL); break;
            case Way::Escape: page.PressKey(VK_ESCAPE); break;
            case Way::CloseBox: page.Post(WM_SYSCOMMAND, SC_CLOSE); break;
        }
        CHECK(wizard.WaitForExit() == 1223);
        REQUIRE(WaitUntil([] { return PathExists(kWizardRecord); }));
        CHECK(SplitLines(FileBytes(kWizardRecord)).at(0) == image.Kitwrt() + scenario);
        CHECK(Calls().empty());
    }
}

TEST_CASE("Enter pressed twice or held down on the licence page does not act on the component page") {
    for (const bool held : {false, true}) {
        CAPTURE(held);
        const Image image = Image::Sample();
        AddKey(image.Kitwrt() + "KW.DSC", "SetupScript", "AgreeSLA=agree");
        const Process wizard = image.StartWizard(kComponents);
        const DialogDriver license = WaitForDialog(IDC_AGREE);
        REQUIRE(WaitUntil([&] { return license.FocusedId() == IDC_NEXT; }));
        held ? license.HoldKey(VK_RETURN, 3) : license.PressKey(VK_RETURN, 2);

        const DialogDriver page = WaitForDialog(IDC_COMPONENT_LIST);
        if (held) {
            // The keyboard goes on repeating the key after the page has come. It is posted as the system would send
            // it, because the X server knows nothing of a key that the test holds, and Wine forgets it when the page
            // takes the focus.
            constexpr LPARAM kRepeated = 1 | (KF_REPEAT << 16);
            page.Item(IDC_NEXT).Post(WM_KEYDOWN, VK_RETURN, kRepeated);
            ReleaseKey(VK_RETURN);
        }
        // The keys reach the page in order, so the question shows that those before it were passed over.
        page.PressKey(VK_ESCAPE);
        WaitForMessageBox("Do you want to quit?").PressAndClose(IDYES);
        CHECK(wizard.WaitForExit() == 1223);
        CHECK_FALSE(ReadFileBytes(TempFolder() + "installed.txt"));
    }
}
