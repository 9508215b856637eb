#include "base/csv.h"
#include "base/path.h"
#include "base/text.h"
#include "common/command_line.h"
#include "common/placeholders.h"
#include "common/user_table.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

namespace {

CUserTable TableOf(const std::string& text) {
    return {PutFile(NewFolder() + "users.csv", text), {"PC1", "bob", {"10.0.0.7", "10.0.0.8"}, "Win2k"}};
}

}  // namespace

TEST_CASE("placeholders take the values of the run") {
    GetCommandLineInfo().Parse(Strings{"-duplication", "%USERNAME%表"});
    SetEnvironmentVariableA("TMP", "C:\\機能");
    const std::string folder = StartRun("JAPANESE");
    CAppContext& context = GetAppContext();
    context.SetEngineWindow(reinterpret_cast<HWND>(0xA01F2));
    context.SetEngineMessage(0x4C8);

    CHECK(ExpandPlaceholders("%INSTMSGPARAM%") == "+W:000a01f2 +M:004c8");
    CHECK(ExpandPlaceholders("%LANGUAGE_ID% %DISPLAYLANG_ID% %OS% %SYSTEM_DRIVE%%CDROM_DRIVE%", 0x409) ==
          "0409 0411 Win2k C:C:");
    CHECK(ExpandPlaceholders("%TEMP%\\a %INPUTFILE%") == "C:\\機能\\a C:\\機能\\INPUTQXN.INI");
    CHECK(ExpandPlaceholders("%USERNAME%@%MACHINE%") == "%USERNAME%表@" + context.GetMachineName());
    const std::string unknown = "%temp% %LANGUAGE_ID% %OUTPUTFILE% %RESPONSFILE% %INSFILE% $A$";
    CHECK(ExpandPlaceholdersAndVariables(unknown) == unknown);

    context.SetUserTableCsvPath(PutFile(folder + "users.csv", "c,u,a,$A$\n@win2K@,,,ソ\n"));
    CHECK(ExpandPlaceholdersAndVariables("%OS%$A$") == "Win2kソ");
}

TEST_CASE("the first of the best-fitting rows of the user table is chosen") {
    const Strings rows = {"@Default@,,", "@WIN2K@,,", ",,10.0.0.8", ",BOB,", "pc1,,", "PC1,Bob,"};
    std::string text =
        "computer,user,address,$ROW$\r\n# a comment\r\n\r\nPC1,eve,,no\r\n@Win95@,,,no\r\n,,10.0.0.,no\r\n";
    CHECK(TableOf(text).FindUserTableMatch() == UserTableMatch::None);
    for (size_t i = 0; i < rows.size(); ++i) {
        text += rows[i] + "," + std::to_string(i) + "\r\n" + rows[i] + ",later\r\n@default@,,,worse\r\n";
        CHECK(TableOf(text).ExpandUserTable("$ROW$") == std::to_string(i));
    }
    for (const std::string spoiler : {"PC9,X", "a,b,\"open"}) {
        CHECK(TableOf(text + spoiler).FindUserTableMatch() == UserTableMatch::None);
    }
    CHECK(CUserTable("C:\\missing.csv", {}).FindUserTableMatch() == UserTableMatch::FileMissing);
}

TEST_CASE("the user table's header is its first line that is not a comment or blank") {
    const std::string header = "computer,user,address,$ROW$\r\n";
    for (const std::string& text :
         Strings{"# made by hand\r\n" + header + "PC1,,,chosen\r\n", "\r\n \t\r\n" + header + "PC1,,,chosen\r\n",
                 header + "  \r\n\t\nPC1,,,chosen\n \n",
                 // Line ends of a CR alone, and full-width blanks.
                 "# made by hand\r" + ReplaceAll(header, "\r\n", "\r") + "\rPC1,,,chosen\r",
                 "　\r\n" + header + " 　\t\r\nPC1,,,chosen\r\n　　\r\n"}) {
        CAPTURE(text);
        const CUserTable table = TableOf(text);
        CHECK(table.FindUserTableMatch() == UserTableMatch::Computer);
        CHECK(table.ExpandUserTable("$ROW$") == "chosen");
    }
}

TEST_CASE("user-table names are replaced once, whatever the length of their values") {
    const CUserTable table = TableOf("c,u,a,$LONGNAME$,$B$,$B$,$NONE$\nPC1,,,x,$LONGNAME$表,second\n");
    CHECK(table.ExpandUserTable("$LONGNAME$$B$") == "x$LONGNAME$表");
    CHECK(table.ExpandUserTable("5$ or $LONGNAME$ $Y$$NONE$ $") == "5$ or x $Y$ $");
    CHECK(SplitCsvLine("\"a,b\", \t\"c\"\"d\",表,\"\",") == Strings{"a,b", "c\"d", "表", "", ""});
}

TEST_CASE("blanks after the user table's names and compared fields are no part of them") {
    const std::string header = "computer,user,address,$ROOM$";
    const struct {
        std::string header;
        std::string row;
        std::string room;
    } cases[] = {
        {header + " \t", "PC1,,,101", "101"},
        {"\"computer\" ,user ,address\t,\"$ROOM$\"  ", "PC1,,,101", "101"},
        {header, "PC1 \t,,,101", "101"},
        {header, "\"PC1\" ,,,101", "101"},
        {header, ",bob ,,101", "101"},
        {header, ",,10.0.0.7 ,101", "101"},
        {header, "@Win2k@ ,,,101", "101"},
        // Between quotes a blank is part of the name, and a value is taken as it stands.
        {header, "\"PC1 \",,,101", "default"},
        {header, "PC1,,,\" 101 \" ", " 101  "},
        {header, "PC1,,,101 ", "101 "},
    };
    for (const auto& [head, row, room] : cases) {
        CAPTURE(head);
        CAPTURE(row);
        CHECK(TableOf(head + "\n" + row + "\n@default@,,,default\n").ExpandUserTable("$ROOM$") == room);
    }
}
