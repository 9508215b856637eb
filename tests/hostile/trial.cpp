#include "hostile/trial.h"

#include <cstdio>
#include <cstdlib>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "hostile/mutator.h"

namespace kw::test {
namespace {

int RoundCount(int shortRun) {
    const char* count = std::getenv("KW_HOSTILE_ROUNDS");
    return count ? ToInt(count) : shortRun;
}

/// Ends the test, and names the round, when it outlives the deadline.
class Watchdog {
public:
    explicit Watchdog(int round) : round_(round) {
        REQUIRE(CreateTimerQueueTimer(&timer_, nullptr, Bark, &round_, kDeadline, 0, WT_EXECUTEINTIMERTHREAD));
    }
    Watchdog(const Watchdog&) = delete;
    ~Watchdog() { DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE); }

private:
    static void CALLBACK Bark(void* round, BOOLEAN) {
        std::fprintf(stderr, "round %d hangs\n", *static_cast<int*>(round));
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    }

    int round_;
    HANDLE timer_ = nullptr;
};

/// Every name on drive C, with the size and time of each file. It is kept beside the drive.
void ListDrive(const std::string& list) {
    REQUIRE(RunOnHost("C:\\", "find . -type f -printf '%p %s %T@\\n' -o -print | sort >../" + list) == 0);
}

bool ReadIn(const std::string& folder, const Reader& read, const std::string& input) {
    REQUIRE(CreateFolders(folder));
    const bool accepted = read(input, folder);
    REQUIRE(RemoveTree(folder));
    return accepted;
}

}  // namespace

void CheckSurvives(const Strings& seeds, const Reader& read, int shortRun) {
    const std::string root = NewFolder();
    // So that a relative name, too, leads to where it is noticed.
    const CurrentFolderGuard current(root);
    for (size_t seed = 0; seed < seeds.size(); ++seed) {
        CAPTURE(seed);
        REQUIRE(ReadIn(root + "seed" + std::to_string(seed) + "\\", read, seeds[seed]));
    }

    ListDrive("before");
    const int rounds = RoundCount(shortRun);
    int accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        CAPTURE(round);
        const Watchdog watchdog(round);
        accepted += ReadIn(root + std::to_string(round) + "\\", read, Damage(seeds[round % seeds.size()], round));
    }
    ListDrive("after");
    CHECK_MESSAGE(RunOnHost("C:\\", "diff ../before ../after") == 0, "written outside the reader's folder");
    std::printf("%d damaged inputs, %d of them accepted\n", rounds, accepted);
}

}  // namespace kw::test
