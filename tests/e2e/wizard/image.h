// An install image made of what ships, and the steps that every test of the wizard takes.
#pragma once

#include <string>

#include "support/driver.h"
#include "wizard/res/resource.h"

namespace kw::test {

/// Where the sample setup programs of `App` note their arguments.
inline constexpr char kCallsFile[] = "C:\\calls.txt";

class Image {
public:
    /// The shipped files, with the sample setup program as APP\Setup.exe, in a folder with blanks and Japanese.
    Image();
    /// With the sample image on top.
    static Image Sample();

    const std::string& Root() const { return root_; }
    std::string Kitwrt() const { return root_ + "KITWRT\\"; }

    /// The scenario gets a [Generic] section for English, which `text` may begin by adding keys to.
    void PutScenario(const std::string& text) const;
    /// Makes the setup program one whose end the engine watches.
    void UseWatchedSetup() const;
    void SkipLicense() const;
    /// The wizard answers questions about accounts as `SetFakeAccounts` says, and cannot show the message boxes
    /// that `FailMessageBoxesWith` names.
    void UseTwin() const;

    Process StartWizard(const std::string& arguments = "-file ..\\Scenario.ini") const;
    /// Starts the launcher and returns the wizard that it starts.
    Process Launch(const std::string& arguments = "") const;

private:
    std::string root_;
};

/// An Install. section whose program notes its arguments, of which the first is the name, and then takes `steps`.
std::string App(const std::string& name, const std::string& steps = "", const std::string& moreKeys = "");
/// The same for the driver installer, which also copies its input file to C:\input.ini.
std::string Driver(const std::string& name, const std::string& steps = "");

/// The names of the programs that have run, in order.
Strings Calls(const std::string& file = kCallsFile);
/// The default log, with "|" for each line end.
std::string LogText();

/// Starts the wizard, which must show this error and end with 1003 without running anything.
void CheckRefusal(const Image& image, const std::string& arguments, const std::string& message);

/// The wizard whose main frame is open.
Process WaitForWizard();
/// How many wizards run just now, whether or not they have a window.
size_t CountWizards();
void AgreeToLicense();
DialogDriver WaitForFinishPage();
/// Reads the report if the page insists, presses Finish and returns the exit code.
DWORD Finish(const Process& wizard);

}  // namespace kw::test
