// Working the builder and the runner as their users do.
#pragma once

#include <algorithm>
#include <string>

#include "base/file.h"
#include "base/path.h"
#include "base/registry.h"
#include "base/text.h"
#include "support/driver.h"

namespace kw::test {

enum BuilderControl {
    kExecute = 1000,
    kUser = 1003,
    kPassword = 1004,
    kDomain = 1005,
    kUseAccount = 1006,
    kDestination = 1008,
    kBrowseDestination = 1009,
    kBuilderStatus = 1011,
    kSetupPath = 1013,
    kBrowseSetup = 1016,
    kConfirmation = 1023,
};

inline constexpr char kBuilt[] = "作成が完了しました";

inline void Answer(std::string_view message, int button = IDOK) {
    WaitForMessageBox(message).PressAndClose(button);
}

inline Strings NamesIn(const std::string& folder) {
    const auto entries = ListFolder(folder);
    REQUIRE(entries.has_value());
    Strings names;
    for (const FolderEntry& entry : *entries) names.push_back(entry.name);
    std::ranges::sort(names);
    return names;
}

/// A running builder, at its main dialog.
struct Builder {
    explicit Builder(const std::string& folder) : process(folder + "QZPack.exe") {
        CHECK(WaitUntil([&] { return FindDialog(IDOK) || !process.IsRunning(); }));
        if (!process.IsRunning()) FAIL("the builder ended with ", process.WaitForExit());
        Answer("自動アップデートは行われません");
        dialog = WaitForDialog(kSetupPath);
    }

    void GiveAccount(const std::string& user, const std::string& password, const std::string& confirmation) const {
        if (!dialog.Item(kUseAccount).IsChecked()) dialog.Press(kUseAccount);
        REQUIRE(WaitUntil([&] { return dialog.Item(kDomain).IsEnabled(); }));
        dialog.Type(kUser, user);
        dialog.Type(kPassword, password);
        dialog.Type(kConfirmation, confirmation);
        dialog.Type(kDomain, "OFFICE");
    }

    void Execute(const std::string& setup, const std::string& destination) const {
        dialog.Type(kSetupPath, setup);
        dialog.Type(kDestination, destination);
        dialog.Press(kExecute);
    }

    Process process;
    DialogDriver dialog;
};

inline bool IsSampleProductInstalled() {
    const auto key = RegistryKey::Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TARVO\\Corbelin\\Desk\\Version", KEY_READ);
    return key.Text("SYSTEMVERSION") == "5.2.0.0";
}

inline std::string RunnerPath() {
    return BuildPath("stage\\runner\\QZInst.exe");
}

inline std::string RunnerLog() {
    return TempFolder() + "QZInst.log";
}

/// Waits for the runner's end. Returns its one line of the log from the status on, and removes the log.
inline std::string ResultOf(const Process& runner) {
    CHECK(runner.WaitForExit() == 0);
    const Strings lines = SplitLines(FileBytes(RunnerLog()));
    REQUIRE(lines.size() == 1);
    REQUIRE(RemoveEntry(RunnerLog()));
    const Strings fields = SplitExactly(lines[0], ',');
    REQUIRE(fields.size() >= 6);
    return Join(std::span(fields).subspan(3), ",");
}

}  // namespace kw::test
