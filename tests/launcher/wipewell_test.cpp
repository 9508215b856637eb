#include "base/registry.h"
#include "image.h"
#include "recording_wizard.h"

using namespace kw;
using namespace kw::test;

namespace {

std::string CopyTool(const Image& image) {
    const std::string copy = image.parent + "Wipewell_1.exe";
    REQUIRE(CopyFileA(image.tool.c_str(), copy.c_str(), TRUE));
    return copy;
}

void MakeReadOnly(const std::string& path) {
    REQUIRE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
}

std::string StartValue(const char* key) {
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, key, KEY_READ).Text("TarvoKWWipewell_1");
}

/// Does what Windows does when it starts: the pending deletions, then the RunOnce values.
void Reboot() {
    REQUIRE(Process(SystemFolder() + "wineboot.exe", "--restart").WaitForExit() == 0);
}

void WaitUntilOnlyImageIsLeft(const Image& image) {
    CHECK(WaitUntil([&] { return NamesIn(image.parent).size() <= 2; }));
    image.CheckKept();
}

}  // namespace

TEST_CASE("the wizard has its image removed at once, whatever the path holds") {
    for (const std::string name : {"plain", "100% ソ", "a%b c%1 (x) & y", "%OS%"}) {
        CAPTURE(name);
        const Image image(name);
        MakeReadOnly(image.tool);
        MakeReadOnly(image.wizard);
        MakeReadOnly(PutFile(image.folder + "a\\表\\b.txt", "x"));
        DeleteFileA(kWizardRecord);
        CHECK(Process(image.wizard, "-wipe 0", image.folder + "KITWRT").WaitForExit() == 0);
        image.CheckRemoved();
    }
}

TEST_CASE("Wipewell waits until the awaited file is free") {
    const Image image;
    KernelHandle lock = OpenForReading(image.launcher);
    const Process tool(CopyTool(image), "/n " + image.folder + " /v X /w " + image.launcher);
    CHECK_FALSE(WaitUntil([&] { return !tool.IsRunning() || !IsFile(image.wizard); }, 2000));
    lock.Reset();
    CHECK(tool.WaitForExit() == 0);
    image.CheckRemoved();
}

TEST_CASE("Wipewell waits for an awaited file outside its folder, but keeps it") {
    const std::string outside = NewFolder();
    const struct {
        const char *awaited, *kept;
    } cases[] = {
        {"..\\neighbour.txt", "neighbour.txt"},
        {"../image 能2/x.txt", "image 能2\\x.txt"},
        {"link\\precious.txt", nullptr},
    };
    for (const auto& [awaited, kept] : cases) {
        INFO(std::string(awaited));
        const Image image;
        const std::string behindLink = PutFile(outside + "precious.txt", "x");
        PutFile(image.parent + "image 能2\\x.txt", "x");
        MakeFolderLink(image.folder + "link", outside);
        KernelHandle lock = OpenForReading(image.folder + awaited);
        REQUIRE(lock);
        const Process tool(CopyTool(image),
                           "/n " + WithoutBackslash(image.folder) + " /v X /w " + image.folder + awaited);
        CHECK_FALSE(WaitUntil([&] { return !tool.IsRunning() || !IsFile(image.wizard); }, 2000));
        lock.Reset();
        CHECK(tool.WaitForExit() == 0);
        CHECK_FALSE(PathExists(image.wizard));
        CHECK(IsFile(kept ? image.parent + kept : behindLink));
    }
}

TEST_CASE("Wipewell never enters a link") {
    for (const std::string action : {"/n ", "/m "}) {
        CAPTURE(action);
        const Image image;
        const std::string outside = PutFile(NewFolder() + "precious.txt", "x");
        MakeFolderLink(image.folder + "link", FolderOf(outside));
        CHECK(Process(CopyTool(image), action + image.folder).WaitForExit() == 0);
        if (action == "/m ") Reboot();
        CHECK_FALSE(PathExists(image.launcher));
        CHECK(IsFile(outside));
    }
}

TEST_CASE("on NT Wipewell removes what only the wide functions reach, at once and at the reboot") {
    for (const std::string action : {"/n ", "/m "}) {
        CAPTURE(action);
        const Image image;
        PutFilesBeyondAnsi(image.folder + "KITWRT\\deep");
        CHECK(Process(CopyTool(image), action + image.folder).WaitForExit() == 0);
        if (action == "/m ") Reboot();
        image.CheckRemoved();
    }
}

TEST_CASE("without a folder that it may remove, Wipewell removes only itself") {
    const Image image;
    REQUIRE(RunOnHost(image.folder, "ln -s \"$PWD\" \"$WINEPREFIX/dosdevices/q:\"") == 0);
    REQUIRE(IsFile("Q:\\QZSetup.exe"));
    for (const std::string arguments : {"", "/n Q:\\ /v X /w Q:\\QZSetup.exe", "/n image 能 /v X"}) {
        CAPTURE(arguments);
        CHECK(Process(CopyTool(image), arguments, image.parent).WaitForExit() == 0);
        WaitUntilOnlyImageIsLeft(image);
        CHECK(IsFile(image.launcher));
    }
}

TEST_CASE("the wizard has its image removed at the next reboot") {
    const Image image;
    MakeReadOnly(image.launcher);
    CHECK(Process(image.wizard, "-wipe 1").WaitForExit() == 0);
    WaitUntilOnlyImageIsLeft(image);
    CHECK_FALSE((GetFileAttributesA(image.launcher.c_str()) & FILE_ATTRIBUTE_READONLY));
    Reboot();
    image.CheckRemoved();
}

TEST_CASE("on Windows 98 the Run value becomes a RunOnce value, which removes the image") {
    const Image image;
    SetWindowsVersion("win98");
    CHECK(Process(image.wizard, "-wipe 2").WaitForExit() == 0);
    const std::string copy = image.parent + "Wipewell_1.exe";
    const std::string values = WithoutBackslash(image.folder) + " /v TarvoKWWipewell_1";
    REQUIRE(StartValue(kRunKey) == Quote(copy) + " /d " + values);

    CHECK(Process(copy, "/d " + values).WaitForExit() == 0);
    CHECK(StartValue(kRunKey) == "");
    CHECK(StartValue(kRunOnceKey) == Quote(copy) + " /n " + values);
    CHECK(NamesIn(image.parent) == Strings{"Wipewell_1.exe", "image 能", "neighbour.txt"});

    SetWindowsVersion("winxp");
    Reboot();
    image.CheckRemoved();
}
