#include "base/path.h"

#include "base/process.h"
#include "support/system.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("paths are cut at real separators only") {
    CHECK(FolderOf("C:\\ソフト\\表.txt") == "C:\\ソフト\\");
    CHECK(FileNameOf("C:\\a/機能") == "機能");
    CHECK(ExtensionOf("C:\\a.b\\表") == "");
    CHECK(WithoutExtension("a.b\\ソ.c.rst") == "a.b\\ソ.c");
    CHECK(WithBackslash("C:\\表") == "C:\\表\\");
    CHECK(WithoutBackslash("C:\\表") == "C:\\表");
    CHECK(ParentFolder("C:\\表\\機能\\") == "C:\\表\\");
    CHECK(ParentFolder("C:\\表\\機能") == "C:\\表\\");
}

TEST_CASE("roots and containment are judged on the resolved path") {
    for (const std::string root :
         {"C:\\", "c:/", "C:\\a\\..", "\\\\host\\share", "\\\\host\\表\\", "\\", "\\\\?\\C:\\"}) {
        CHECK_MESSAGE(IsRootFolder(root), root);
    }
    for (const std::string folder : {"C:\\a", "C:\\表\\", "\\\\host\\share\\a", ""}) {
        CHECK_FALSE_MESSAGE(IsRootFolder(folder), folder);
    }
    CHECK(IsInsideFolder("c:\\表\\B\\..\\c", "C:\\表"));
    CHECK_FALSE(IsInsideFolder("C:\\表x", "C:\\表"));
    CHECK_FALSE(IsAbsolutePath("C:a"));
    CHECK_FALSE(IsAbsolutePath("\\a"));
}

TEST_CASE("the temporary folder has one backslash and no stray blanks") {
    for (const char* value : {"C:\\表", "C:\\表\\", "C:\\表 "}) {
        SetEnvironmentVariableA("TMP", value);
        CHECK(TempFolder() == "C:\\表\\");
    }
}

TEST_CASE("command lines split as the C library splits them") {
    CHECK(ArgumentText("\"C:\\a b\\x.exe\"  -a \"b\"") == "-a \"b\"");
    CHECK(ArgumentText(" -a") == "-a");
    CHECK(SplitArguments("-file \"C:\\a 表\" \"\" a\\\"b \"open") == Strings{"-file", "C:\\a 表", "", "a\"b", "open"});
    for (const std::string word : {"", "a b", "C:\\dir\\", "表", "表\\", "say \"hi\"", "a\\\"b"}) {
        CHECK(SplitArguments(QuoteArgument(word) + " next") == Strings{word, "next"});
    }
}
