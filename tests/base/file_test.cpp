#include "base/file.h"

#include "base/path.h"
#include "base/profile.h"
#include "base/registry.h"
#include "base/text.h"
#include "support/system.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("text files come back with CR LF, whole or from the last token") {
    const std::string path = PutFile(NewFolder() + "ソ.txt", "表 1\nx\r\n表 2\ny");
    CHECK(ReadTextFile(path) == "表 1\r\nx\r\n表 2\r\ny\r\n");
    CHECK(TextFromLastToken("表", path) == "表 2\r\ny\r\n");
    CHECK(TextFromLastToken("z", path) == "");
    CHECK_FALSE(ReadTextFile(path + ".missing"));
}

TEST_CASE("a name is gone only when the system says that it is missing") {
    const std::string folder = NewFolder();
    const std::string file = PutFile(folder + "ソ.log", "x");
    // Windows answers for a file that is only marked for deletion as for one that it may not see, not as missing.
    const struct {
        std::string path;
        bool gone;
    } cases[] = {{file, false},
                 {folder, false},
                 {folder + "表.log", true},
                 {folder + "表\\a.log", true},
                 {folder + "*.log", false}};
    for (const auto& [path, gone] : cases) {
        CAPTURE(path);
        CHECK(IsGone(path) == gone);
    }
}

TEST_CASE("a name is missing only where its volume answers or its media is out, and otherwise may be there") {
    const struct {
        DWORD error;
        bool rootAnswers;
        FilePresence presence;
    } decisions[] = {
        {ERROR_FILE_NOT_FOUND, true, FilePresence::Missing},       {ERROR_PATH_NOT_FOUND, true, FilePresence::Missing},
        {ERROR_NOT_READY, false, FilePresence::Missing},           {ERROR_PATH_NOT_FOUND, false, FilePresence::Unknown},
        {ERROR_FILE_NOT_FOUND, false, FilePresence::Unknown},      {ERROR_ACCESS_DENIED, true, FilePresence::Unknown},
        {ERROR_BAD_NETPATH, false, FilePresence::Unknown},         {ERROR_BAD_NET_NAME, false, FilePresence::Unknown},
        {ERROR_NETWORK_UNREACHABLE, false, FilePresence::Unknown}, {ERROR_INVALID_DRIVE, false, FilePresence::Unknown},
    };
    for (const auto& [error, rootAnswers, presence] : decisions) {
        CAPTURE(error);
        CAPTURE(rootAnswers);
        CHECK(PresenceAfterError(error, rootAnswers) == presence);
    }

    const std::string folder = NewFolder();
    const std::string elsewhere = AbsentDrive() + "表\\_Scenario.ini";
    const struct {
        std::string path;
        FilePresence presence;
    } paths[] = {{PutFile(folder + "ソ.ini", "x"), FilePresence::Present},
                 {folder, FilePresence::Present},
                 {folder + "表.ini", FilePresence::Missing},
                 {folder + "表\\a.ini", FilePresence::Missing},
                 {elsewhere, FilePresence::Unknown}};
    for (const auto& [path, presence] : paths) {
        CAPTURE(path);
        CHECK(QueryPresence(path) == presence);
    }
}

TEST_CASE("a tree is removed with its read-only entries, and goes on past a locked file") {
    const std::string root = NewFolder();
    SetFileAttributesA(PutFile(root + "機能\\ソ\\a", "x").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((root + "機能").c_str(), FILE_ATTRIBUTE_READONLY);
    KernelHandle lock = OpenForReading(PutFile(root + "a locked", "x"));

    CHECK_FALSE(RemoveTree(root));
    CHECK_FALSE(PathExists(root + "機能"));
    lock.Reset();
    CHECK(RemoveTree(WithoutBackslash(root)));
    CHECK_FALSE(PathExists(root));
    CHECK(RemoveTree(root));
}

TEST_CASE("tree removal enters no link and refuses a root, on the road of each system") {
    OnEachWindows({"win98", "winxp"}, [](const std::string& version) {
        static Strings offered;
        static std::string road;
        static constexpr EntryRemoval record{[](const std::string& path) {
                                                 road = "ansi";
                                                 offered.push_back(FileNameOf(path));
                                                 return true;
                                             },
                                             [](const std::wstring& path) {
                                                 road = path.starts_with(L"\\\\?\\") ? "wide" : "wide, but short";
                                                 offered.push_back(FileNameOf(ToAnsi(path)));
                                                 return true;
                                             }};
        const std::string outside = NewFolder();
        const std::string kept = PutFile(outside + "kept", "x");
        const std::string root = NewFolder() + "tree 表\\";
        PutFile(root + "a", "x");
        MakeFolderLink(root + "link", outside);

        RemoveTree(root, record);
        CHECK(std::exchange(offered, {}) == Strings{"a", "link", "tree 表"});
        CHECK(road == (version == "win98" ? "ansi" : "wide"));
        RemoveTree(root + "link\\", record);
        CHECK(std::exchange(offered, {}) == Strings{"link"});
        CHECK_FALSE(RemoveTree("C:\\tests\\..", record));
        CHECK_FALSE(RemoveTree("", record));
        CHECK(offered.empty());

        // Wine cannot remove a link to a folder.
        RemoveTree(root);
        CHECK_FALSE(PathExists(root + "a"));
        CHECK(PathExists(kept));
    });
}

TEST_CASE("on NT a tree goes whole, with names that the code page cannot spell and paths beyond MAX_PATH") {
    const std::string root = NewFolder() + "tree\\";
    PutFilesBeyondAnsi(root);
    CHECK(RemoveTree(root));
    CHECK_FALSE(PathExists(root));
}

TEST_CASE("a path lies in a tree only below its root and through no link") {
    const std::string outside = NewFolder();
    const std::string parent = NewFolder();
    const std::string root = parent + "tree 能\\";
    PutFile(root + "sub\\file", "x");
    PutFile(parent + "tree 能2\\file", "x");
    MakeFolderLink(root + "link", outside);
    const struct {
        std::string path, root;
        bool inside;
    } cases[] = {
        {root + "sub\\file", root, true},
        {ToUpper(root) + "SUB/FILE", WithoutBackslash(root), true},
        {root + "sub\\..\\sub\\file", root + "sub\\..", true},
        {root + "sub", root, true},
        {root, root, false},
        {WithoutBackslash(root), root, false},
        {root + "..\\tree 能2\\file", root, false},
        {parent + "tree 能2\\file", WithoutBackslash(root), false},
        {root + "link\\file", root, false},
        {root + "link\\sub\\file", root + "link", false},
        {parent + "x", "C:\\", false},
        {"", root, false},
    };
    for (const auto& [path, tree, inside] : cases) {
        INFO(path, " in ", tree);
        CHECK(LiesInTree(path, tree) == inside);
    }
}

TEST_CASE("an image is taken out of the deletions at the next boot, and nothing else") {
    using namespace std::string_literals;
    // Pairs of source and target, as the system keeps them; an empty target deletes.
    const std::wstring others = L"\\??\\C:\\img2\\a\0\0\\??\\C:\\img\\moved\0\\??\\C:\\kept\0"s;
    const struct {
        std::wstring operations;
        std::optional<std::wstring> left;
    } cases[] = {
        {L"\\??\\C:\\img\\KITWRT\\KW.INI\0\0\\??\\C:\\img\0\0"s + others + L"\0"s, others},
        {L"\\??\\c:\\IMG\\表\0\0"s + others + L"\\??\\C:\\Img\\x\0\0\0"s, others},
        {L"\\??\\C:\\img\0\0\0"s, L""},
        {others + L"\0"s, others},
        // An empty pair is another program's entry like any other, and the list goes on after it.
        {L"\\??\\C:\\img\\a\0\0\0\0\\??\\C:\\after\0\\??\\C:\\after2\0\0"s,
         L"\0\0\\??\\C:\\after\0\\??\\C:\\after2\0"s},
        // Without its list end, as some programs write it.
        {L"\\??\\C:\\img\\a\0\0\\??\\C:\\b\0\\??\\C:\\c"s, L"\\??\\C:\\b\0\\??\\C:\\c\0"s},
        {L""s, L""},
        {L"\0"s, L""},
        // A list that is not made of pairs: which text is whose target cannot be told, and a rename read as a
        // deletion would remove another program's file.
        {L"\\??\\C:\\other\0"s, std::nullopt},
        {L"\\??\\C:\\other\0\0"s, std::nullopt},
        {L"\\??\\C:\\img\\a\0\0\\??\\C:\\x\0\0"s, std::nullopt},
    };
    for (const auto& [operations, left] : cases) {
        INFO(ToAnsi(operations));
        CHECK(WithoutDeletionsIn(operations, L"C:\\img\\") == left);
    }
    CHECK(WithoutDeletionsIn(others, L"") == others);
}

TEST_CASE("profile values tell absent from empty and have no length limit") {
    std::string longValue;
    for (int i = 0; i < 40'000; ++i) longValue += "表";
    const std::string file =
        PutFile(NewFolder() + "能.ini", "[ソ]\nempty=\nhidden=-key-def\nlong=" + longValue + "\n[B]\n");
    CHECK(ReadProfileValue(file, "ソ", "empty") == "");
    CHECK_FALSE(ReadProfileValue(file, "ソ", "absent"));
    CHECK_FALSE(ReadProfileValue(file, "ソ", "hidden"));
    CHECK((ReadProfileValue(file, "ソ", "long") == longValue));
    CHECK(ReadIniSectionNames(file) == Strings{"ソ", "B"});
    CHECK(ReadIniKeyNames(file, "ソ") == Strings{"empty", "hidden", "long"});
    CHECK(ReadIniKeyNames(file, "B").empty());
    CHECK(ReadIniSectionNames(file + ".missing").empty());

    std::string many;
    for (int i = 0; i < 5000; ++i) many += "[Install.機能" + std::to_string(i) + "]\n";
    const Strings names = ReadIniSectionNames(PutFile(file + "2", many));
    REQUIRE(names.size() == 5000);
    CHECK(names.back() == "Install.機能4999");
}

TEST_CASE("a written profile value reads back unchanged") {
    const std::string file = NewFolder() + "a.ini";
    for (const std::string value : {"", "表", " padded ", "\"C:\\a b\\x.exe\" \"arg\"", "'a'", "\"x.exe\" /s"}) {
        REQUIRE(WriteProfileValue(file, "S", "K", value));
        CHECK(ReadProfileValue(file, "S", "K") == value);
    }
    CHECK_FALSE(WriteProfileValue(file, "S", "K", "a\r\n[Injected]"));
    CHECK_FALSE(WriteProfileValue(file, "S", "K", std::string(66'000, 'a')));
    CHECK_FALSE(WriteProfileValue(file + "\\no folder\\a.ini", "S", "K", "v"));
}

TEST_CASE("registry values are taken only in their own type, and subkeys go with their children") {
    const RegistryKey key = RegistryKey::Create(HKEY_LOCAL_MACHINE, "Software\\表\\a", KEY_ALL_ACCESS);
    REQUIRE(key.SetText("text", "機能"));
    REQUIRE(key.SetNumber("number", 7));
    CHECK(key.Text("text") == "機能");
    CHECK(key.Number("number") == 7u);
    CHECK(key.Text("number") == "");
    CHECK_FALSE(key.Number("text"));

    const RegistryKey software = RegistryKey::Open(HKEY_LOCAL_MACHINE, "Software", KEY_ALL_ACCESS);
    CHECK_FALSE(software.DeleteSubKey(""));
    CHECK(software.DeleteSubKey("表"));
    CHECK(RegistryKey::Open(software.Get(), "表", KEY_READ).Status() == ERROR_FILE_NOT_FOUND);
}

TEST_CASE("a file or folder is the same under each of its names, and another one is not") {
    const std::string folder = NewFolder() + "A long folder name\\";
    const std::string file = PutFile(folder + "run.log", "x");
    const std::string other = NewFolder();
    PutFile(other + "run.log", "x");
    const std::string missing = "C:\\no such folder\\";
    const Strings spellings = {RootDriveSpelling(folder), ShortSpelling(folder), MapDrive('S', folder),
                               ToUpper(folder)};
    for (const std::string& spelling : spellings) {
        CAPTURE(spelling);
        REQUIRE(spelling != folder);
        const struct {
            std::string first, second;
            bool same;
        } cases[] = {
            {folder, spelling, true},
            {WithoutBackslash(folder), spelling, true},
            {file, spelling + "run.log", true},
            // Neither is there yet, as a log that is about to begin.
            {folder + "new.log", spelling + "new.log", true},
            {folder + "new.log", spelling + "other.log", false},
            {other + "run.log", spelling + "run.log", false},
            {other + "new.log", spelling + "new.log", false},
            {other, spelling, false},
            {file, spelling + "new.log", false},
            {missing + "new.log", spelling + "new.log", false},
        };
        for (const auto& [first, second, same] : cases) {
            CAPTURE(first);
            CAPTURE(second);
            CHECK(IsSameFileOrFolder(first, second) == same);
            CHECK(IsSameFileOrFolder(second, first) == same);
        }
    }
}
