// Takes the wizard's place in an image. It writes down how it was started; with "-wipe <mode>" it then has its
// image removed, as the wizard does at the end of a run.
#include "recording_wizard.h"

#include <windows.h>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/clean_up.h"

using namespace kw;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string draft = std::string(test::kWizardRecord) + ".new";
    if (!WriteFileBytes(draft, ArgumentText(GetCommandLineA()) + "\n" + CurrentFolder() + "\n") ||
        !MoveFileA(draft.c_str(), test::kWizardRecord)) {
        return 1;
    }
    const std::vector<std::string> words = ProgramArguments();
    if (words.size() != 2 || words[0] != "-wipe") return 0;
    GetAppContext().SetWipewell(true);
    return LaunchWipewell(static_cast<WipeMode>(ToInt(words[1]))) ? 0 : 1;
}
