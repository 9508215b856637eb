#include "base/profile.h"
#include "base/system.h"
#include "common/credentials/scrambler.h"
#include "e2e/package/gate.h"
#include "e2e/package/programs.h"
#include "package/package_info.h"
#include "support/product_image.h"

namespace kw::test {
namespace {

constexpr char kFailed[] = "作成に失敗しました";
constexpr char kCancelled[] = "作成を中止しました";

/// A builder folder whose launcher and wizard are mere files, an image, and a destination that does not exist yet.
struct Workshop {
    Workshop() {
        for (const std::string file : {"QZPack.exe", "QZPack.dat", "ZIP32.DLL"}) {
            PutFile(tools + file, FileBytes(BuildPath("stage\\builder\\" + file)));
        }
        PutFile(tools + "setupfiles\\QZSetup.exe", "launcher");
        PutFile(tools + "kitwrt\\RES\\texts", "wizard");
    }

    const std::string home = NewFolder();
    const std::string tools = home + "builder\\";
    const std::string setup = PutProductImage(home + "image");
    const std::string destination = home + "new\\配布表";
};

/// The package's archive as unzip extracts it.
std::string Unzipped(const std::string& destination) {
    CHECK(NamesIn(destination) == Strings{"InstPack.dat", "InstPack.ini"});
    const std::string folder = NewFolder();
    REQUIRE(RunOnHost(folder, "unzip -q '" + HostPath(destination + "\\InstPack.dat") + "'") == 0);
    return folder;
}

DialogDriver WaitForProgress(const std::string& status) {
    // The dialog of the copy gives way to that of the archive.
    DialogDriver progress;
    REQUIRE(WaitUntil([&] {
        progress = WaitForDialog(kBuilderStatus);
        return progress.Item(kBuilderStatus).Text().starts_with(status);
    }));
    return progress;
}

}  // namespace

TEST_CASE_FIXTURE(Workshop, "the builder makes one package after another, each of its own product") {
    const Builder builder(tools);
    CHECK_FALSE(builder.dialog.Item(kExecute).IsEnabled());
    CHECK_FALSE(builder.dialog.Item(kUser).IsEnabled());
    builder.dialog.Screenshot("builder-empty");

    const std::string client = PutProductImage(home + "client\\Disk1", "EXP", "Z");
    PutFile(home + "client\\disk2\\more.cab", "");
    builder.Execute(client, home + "first");
    Answer(kBuilt);
    const std::string first = Unzipped(home + "first");
    CHECK(NamesIn(first + "Softwares\\VANE") == Strings{"Disk1", "disk2"});
    CHECK(ReadProfileValue(first + "Scenario.ini", "Generic", "AnotherAuthority") == "OFF");

    builder.GiveAccount("admin", "秘密 secret", "秘密 secret");
    builder.Execute(PutProductImage(home + "export", "EXP", "X"), destination);
    Answer(kBuilt);
    builder.dialog.Screenshot("builder-filled");
    CHECK(builder.dialog.Item(kPassword).Send(EM_GETPASSWORDCHAR) != 0);
    CHECK(builder.dialog.Item(kConfirmation).Send(EM_GETPASSWORDCHAR) != 0);

    const std::string second = Unzipped(destination);
    CHECK(NamesIn(second) == Strings{"QZSetup.exe", "Scenario.ini", "Softwares", "kitwrt"});
    CHECK(NamesIn(second + "Softwares") == Strings{"VELTISDSK"});
    CHECK(RunOnHost(home, "diff -r export '" + HostPath(second + "Softwares\\VELTISDSK\\export") + "'") == 0);
    CHECK(ReadIniSectionNames(second + "Scenario.ini") == Strings{"Generic", "Install.Veltis Lumenfold"});
    std::string password;
    CHECK(UnscrambleText(ReadProfileValue(second + "Scenario.ini", "Generic", "Password").value(), password) == S_OK);
    CHECK(password == "秘密 secret");
    const CPackageInfo info = ReadPackageInfo(destination + "\\InstPack.ini").value();
    CHECK(MakeEditionSuffix(info.variant) == "EXP_X");
    CHECK(info.release.productVersion == "5.2.0.0");

    builder.dialog.PressAndClose(IDCANCEL);
    CHECK(builder.process.WaitForExit() == 0);
}

TEST_CASE_FIXTURE(Workshop, "the builder refuses bad input before it writes anything") {
    const Builder builder(tools);
    const auto refuses = [&](const std::string& program, const std::string& folder, const char* message, int focus) {
        builder.Execute(program, folder);
        Answer(message);
        CHECK(WaitUntil([&] { return builder.dialog.FocusedId() == focus; }));
    };
    refuses("", destination, "見つかりません", kSetupPath);
    refuses(home + "image\\SETUP.INI", destination, "setup.exeを指定", kSetupPath);
    refuses(PutFile(home + "other\\setup.exe", ""), destination, "対応していない", kSetupPath);
    refuses(setup, home + "other", "空のフォルダ", kDestination);
    refuses(setup, home + "IMAGE\\CUSTOM\\..\\out", kFailed, kDestination);
    refuses(setup, tools + "kitwrt\\out", kFailed, kDestination);
    refuses(setup, "Q:\\no drive", kFailed, kDestination);
    builder.GiveAccount("", "a", "a");
    refuses(setup, destination, "ユーザー名", kUser);
    builder.GiveAccount("admin", "secret", "Secret");
    refuses(setup, destination, "一致していません", kPassword);

    CHECK(NamesIn(home) == Strings{"builder", "image", "other"});
    CHECK(NamesIn(home + "other") == Strings{"setup.exe"});
    CHECK_FALSE((PathExists(home + "image\\out") || PathExists(tools + "kitwrt\\out")));
}

TEST_CASE_FIXTURE(Workshop, "account text that the code page cannot hold is refused, by the name of its field") {
    const Builder builder(tools);
    // An edit control of a dialog made by the A functions would keep its text in the code page on NT, where a
    // character that the code page lacks is a question mark before the builder can read it.
    if (IsNtPlatform()) {
        for (const int id : {kUser, kPassword, kConfirmation, kDomain}) {
            CAPTURE(id);
            CHECK(IsWindowUnicode(builder.dialog.Item(id).Handle()));
        }
    }
    const struct {
        int control;
        const wchar_t* text;
        const char* field;
        bool typed;
    } cases[] = {
        {kUser, L"\uAD00\uB9AC\uC790", "「ユーザー名」", false},
        {kPassword, L"p\u00E4ss\u20AC", "「パスワード」", false},
        {kPassword, L"p\u00E4ss\u20AC", "「パスワード」", true},
        {kConfirmation, L"secret\u20AC", "「パスワードの確認」", true},
        {kDomain, L"B\u00FCro", "「ドメイン」", false},
    };
    for (const auto& [control, text, field, typed] : cases) {
        CAPTURE(field);
        CAPTURE(typed);
        builder.GiveAccount("admin", "secret", "secret");
        // Both, so that a text changed alike in both would pass the comparison.
        for (const int id : control == kPassword ? std::initializer_list<int>{kPassword, kConfirmation}
                                                 : std::initializer_list<int>{control}) {
            const HWND edit = builder.dialog.Item(id).Handle();
            if (!typed) {
                SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
                continue;
            }
            // Characters as the keyboard's layout or input method gives them, through the builder's message loop.
            builder.dialog.Type(id, "");
            for (const wchar_t* character = text; *character; ++character) {
                REQUIRE(PostMessageW(edit, WM_CHAR, *character, 1));
            }
            REQUIRE(WaitUntil(
                [&] { return SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0) == static_cast<LRESULT>(wcslen(text)); }));
        }
        builder.Execute(setup, destination);
        const DialogDriver refusal = WaitForMessageBox(field);
        if (control == kPassword) refusal.Screenshot("builder-unspellable-account");
        refusal.PressAndClose(IDOK);
        CHECK(WaitUntil([&] { return builder.dialog.FocusedId() == control; }));
    }
    CHECK(NamesIn(home) == Strings{"builder", "image"});
}

TEST_CASE_FIXTURE(Workshop, "an image with a path that no PC could unpack is refused, by that path") {
    // Below "Softwares\VELTISDSK\image\" in the package, whose paths may have 183 characters.
    const std::string folder = home + "image\\" + std::string(100, 'f') + "\\";
    PutFile(folder + std::string(56, 'a'), "");
    const std::string longest = PutFile(folder + std::string(58, 'b'), "");
    PutFile(folder + std::string(57, 'c'), "");
    const Builder builder(tools);
    builder.Execute(setup, destination);
    const DialogDriver refusal = WaitForMessageBox("183");
    refusal.Screenshot("builder-path-too-long");
    // In lines that break after a backslash.
    CHECK(EndsWith(ReplaceAll(refusal.Message(), "\n", ""), "。" + longest));
    refusal.PressAndClose(IDOK);
    CHECK(NamesIn(destination) == Strings{});

    REQUIRE(RemoveEntry(longest));
    REQUIRE(RemoveEntry(folder + std::string(57, 'c')));
    // A folder has 12 characters less, and is named as a folder.
    const std::string emptyFolder = folder + std::string(45, 'd');
    REQUIRE(CreateFolders(emptyFolder));
    builder.dialog.Press(kExecute);
    const DialogDriver folderRefusal = WaitForMessageBox("171");
    folderRefusal.Screenshot("builder-folder-too-long");
    CHECK(Contains(folderRefusal.Message(), "フォルダは"));
    CHECK(EndsWith(ReplaceAll(folderRefusal.Message(), "\n", ""), "。" + emptyFolder));
    folderRefusal.PressAndClose(IDOK);

    REQUIRE(RemoveEntry(emptyFolder));
    builder.dialog.Press(kExecute);
    Answer(kBuilt);
}

TEST_CASE_FIXTURE(Workshop, "a destination too deep for the longest path is refused, by the length it may have") {
    // As long as a PC can unpack: "Softwares\VELTISDSK\image\" + 100 + "\" + 56 characters in the package.
    PutFile(home + "image\\" + std::string(100, 'f') + "\\" + std::string(56, 'a'), "");
    const Builder builder(tools);
    // "C:\" and 63 letters leave room below "\InstPack\" for 183 characters.
    for (const size_t letters : {70, 64}) {
        CAPTURE(letters);
        const std::string folder = "C:\\" + std::string(letters, 'd');
        builder.Execute(setup, folder + "\\");
        const DialogDriver refusal = WaitForMessageBox("66文字以内");
        if (letters == 70) refusal.Screenshot("builder-destination-too-deep");
        CHECK(EndsWith(ReplaceAll(refusal.Message(), "\n", ""), "。" + folder));
        refusal.PressAndClose(IDOK);
        CHECK(NamesIn(folder) == Strings{});
    }
    builder.Execute(setup, "C:\\" + std::string(63, 'd'));
    Answer(kBuilt);
}

TEST_CASE_FIXTURE(Workshop, "a build that fails leaves the destination empty") {
    const Builder builder(tools);
    builder.GiveAccount("admin", "secret", "secret");
    const auto fails = [&](const std::string& program, const char* message) {
        builder.Execute(program, destination);
        Answer(message);
        CHECK(NamesIn(destination) == Strings{});
    };
    fails(PutProductImage(home + "client\\no disks", "DOM", "Z"), kFailed);
    REQUIRE(RunOnHost(home, "mv builder/kitwrt builder/away") == 0);
    fails(setup, kFailed);
    REQUIRE(RunOnHost(home, "mv builder/away builder/kitwrt") == 0);
    PutFile(tools + "ZIP32.DLL", "not a library");
    fails(setup, "dll error");
    REQUIRE(RemoveEntry(tools + "ZIP32.DLL"));
    fails(setup, "dll not found");
}

TEST_CASE_FIXTURE(Workshop, "Cancel during the copy empties the destination") {
    // Each folder links twice to the next, so that the copy has millions of files to go.
    REQUIRE(RunOnHost(home,
                      "for i in $(seq 24); do mkdir $i && touch $i/file && ln -s ../$((i + 1)) $i/a && "
                      "ln -s ../$((i + 1)) $i/b; done; mkdir 25 && ln -s ../1 image/endless") == 0);
    const Builder builder(tools);
    builder.Execute(setup, destination);
    const DialogDriver progress = WaitForProgress(home + "image\\endless");
    progress.Screenshot("builder-progress");
    progress.Press(IDCANCEL);
    Answer(kCancelled);
    CHECK(NamesIn(destination) == Strings{});
}

TEST_CASE_FIXTURE(Workshop, "Cancel during the archive removes the destination, and the next build works") {
    PutFile(tools + "ZIP32.DLL", FileBytes(ProgramFolder() + "gate.dll"));
    const Builder builder(tools);
    builder.Execute(setup, destination);
    const DialogDriver progress = WaitForProgress(kGateText);
    progress.Press(IDCANCEL);
    REQUIRE(WaitUntil([&] { return !progress.Item(IDCANCEL).IsEnabled(); }));
    CHECK(IsWindowVisible(progress.Handle()));
    PutFile(kGateFile, "");
    Answer(kCancelled);
    CHECK_FALSE(PathExists(destination));

    builder.dialog.Press(kExecute);
    Answer(kBuilt);
    Unzipped(destination);
}

TEST_CASE_FIXTURE(Workshop, "the builder is worked with the keyboard alone") {
    PutFile(tools + "ZIP32.DLL", FileBytes(ProgramFolder() + "gate.dll"));
    const Builder builder(tools);
    const DialogDriver& dialog = builder.dialog;
    const auto expectFocus = [&](int id) {
        INFO("control ", id);
        REQUIRE(WaitUntil([&] { return dialog.FocusedId() == id; }));
    };
    const auto tabThrough = [&](std::initializer_list<int> ids) {
        for (const int id : ids) {
            dialog.PressKey(VK_TAB);
            expectFocus(id);
        }
    };
    const auto dismiss = [](const char* message) {
        const DialogDriver box = WaitForMessageBox(message);
        box.PressKey(VK_RETURN);
        box.WaitUntilClosed();
    };

    // Without a destination Enter does nothing, and Tab passes over what is disabled.
    expectFocus(kSetupPath);
    dialog.PressKey(VK_RETURN);
    tabThrough({kBrowseSetup, kUseAccount, kDestination, kBrowseDestination, IDCANCEL, kSetupPath});

    dialog.Type(kSetupPath, setup);
    dialog.Type(kDestination, destination);
    tabThrough({kBrowseSetup, kUseAccount});
    dialog.PressKey(VK_SPACE);
    tabThrough({kUser, kPassword, kConfirmation, kDomain, kDestination, kBrowseDestination, kExecute, IDCANCEL});
    tabThrough({kSetupPath});
    dialog.PressKey(VK_RETURN);
    dismiss("ユーザー名");
    expectFocus(kUser);

    dialog.PressKey('A');
    dialog.PressKey(VK_RETURN);
    const DialogDriver progress = WaitForProgress(kGateText);
    progress.PressKey(VK_ESCAPE);
    REQUIRE(WaitUntil([&] { return !progress.Item(IDCANCEL).IsEnabled(); }));
    PutFile(kGateFile, "");
    dismiss(kCancelled);
    expectFocus(kExecute);

    dialog.PressKey(VK_RETURN);
    dismiss(kBuilt);
    expectFocus(kExecute);
    dialog.PressKey(VK_ESCAPE);
    CHECK(builder.process.WaitForExit() == 0);
}

TEST_CASE_FIXTURE(Workshop, "browsing asks again until the image is valid") {
    const Builder builder(tools);
    const auto choose = [](const std::string& path) {
        constexpr int kFileName = 0x47C;
        const DialogDriver open = WaitForDialog(kFileName);
        open.Item(kFileName).Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        open.PressAndClose(IDOK);
    };
    builder.dialog.Press(kBrowseSetup);
    choose(tools + "QZPack.exe");
    Answer("setup.exeを指定");
    choose(setup);
    CHECK(WaitUntil([&] { return builder.dialog.Item(kSetupPath).Text() == setup; }));

    constexpr int kFolderTree = 0x3741;
    builder.dialog.Press(kBrowseDestination);
    WaitForDialog(kFolderTree).PressAndClose(IDOK);
    CHECK(WaitUntil([&] { return builder.dialog.Item(kExecute).IsEnabled(); }));
    CHECK(EndsWith(builder.dialog.Item(kDestination).Text(), "\\"));
}

}  // namespace kw::test
