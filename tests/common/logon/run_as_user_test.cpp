// What a start under another account hands to the logon. Wine's logon always fails, so here the test twin of the
// account functions takes the call and notes what reached it.
#include "base/path.h"
#include "common/app_context.h"
#include "common/run_process.h"
#include "support/fake_account.h"
#include "support/system.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("a command of any length reaches the logon whole, to start in the program folder with the profile") {
    const std::string folder = NewFolder();
    GetAppContext().SetProgramFolder(folder);
    // The wizard starts itself again with its own path and the scenario's, and each may be as long as a path can be.
    // A logon that succeeds starts the command, here a program with a window, which ends at once.
    const std::string start = Quote(BuildPath("samples\\Setup.exe")) + " -file \"C:\\能\\";
    const struct {
        size_t length;
        bool logonSucceeds;
    } cases[] = {{259, true}, {260, false}, {261, true}, {2000, true}};
    DWORD logons = 0;
    for (const auto& [length, logonSucceeds] : cases) {
        CAPTURE(length);
        REQUIRE(SetFakeAccounts({.logonSucceeds = logonSucceeds}));
        const std::string command = start + std::string(length - start.size(), 'x');
        CHECK(RunAsUser({"管理者", "", "p w"}, command) == logonSucceeds);

        const auto [count, account, logon] = ReadRecordedLogons();
        CHECK(count == ++logons);
        CHECK(logon.commandLine == command);
        CHECK(Strings{account.user, account.domain, account.password} == Strings{"管理者", "", "p w"});
        CHECK((logon.program.empty() && logon.folder == folder));
        CHECK(logon.logonFlags == LOGON_WITH_PROFILE);
        CHECK(logon.creationFlags == (CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP | CREATE_NEW_CONSOLE));
    }
}
