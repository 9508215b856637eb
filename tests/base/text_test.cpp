#include "base/text.h"

#include "support/system.h"

using namespace kw;
using namespace kw::test;

// In Shift-JIS 表, ソ and 能 end in "\", ポ in "|", ァ in "@", ア in "A" and ヂ in "a".

TEST_CASE("searches never match half of a character") {
    CHECK(Find("表\\x", "\\") == 2);
    CHECK(FindLast("a\\ソ能", "\\") == 1);
    CHECK(FindAnyOf("ポァ@", "|@") == 4);
    CHECK(Find("表", std::string("表").substr(0, 1)) == kNotFound);
    CHECK_FALSE(EndsWith("機能", "\\"));
    CHECK(SplitExactly("ポート|a||", '|') == Strings{"ポート", "a", "", ""});
    CHECK(ReplaceAll("表n\\n", "\\n", "-") == "表n-");
    CHECK(Truncate("a表b", 2) == "a");
}

TEST_CASE("a stray lead byte swallows neither a separator nor the end") {
    const std::string lead = std::string("表").substr(0, 1);
    CHECK(SplitString(lead + ",b", ',') == Strings{lead, "b"});
    CHECK(SplitLines(lead + "\nb" + lead) == Strings{lead, "b" + lead});
}

TEST_CASE("letter case leaves second bytes alone") {
    CHECK(ToUpper("setupヂ.exe") == "SETUPヂ.EXE");
    CHECK(EqualsNoCase("Install.表a", "INSTALL.表A"));
    CHECK_FALSE(EqualsNoCase("ア", "ヂ"));
    CHECK_FALSE(StartsWithNoCase("DeletePort.A", "Delete."));
}

TEST_CASE("lists") {
    CHECK(SplitString(" a, ,b ", ',') == Strings{"a", "b"});
    CHECK(SplitString("", ',').empty());
    CHECK(SplitLines("a\r\n\nb") == Strings{"a", "", "b"});
    CHECK(ListContainsItem("Winxp,Win2k", "Win2k"));
    CHECK_FALSE(ListContainsItem("Win2k_old,Win2k", "Win2k"));
    CHECK_FALSE(ListContainsItem("a, b", "b"));
    CHECK_FALSE(ListContainsItem("a,", ""));
}

TEST_CASE("a replacement that holds the searched text ends") {
    CHECK(ReplaceAll("%U%-%U%", "%U%", "[%U%]") == "[%U%]-[%U%]");
    CHECK(ReplaceAll("abc", "", "x") == "abc");
}

TEST_CASE("a text from a file is not a printf format") {
    CHECK(Substitute("'%s' 100%% %n %s %d %", "a%sb") == "'a%sb' 100% %n %s %d %");
    CHECK(Substitute("%%s %s", "x") == "%s x");
}

TEST_CASE("fixed-width fields are never overrun or cut") {
    char field[4] = {'a', 'b', 'c', 'd'};
    CHECK(FieldText(field) == "abcd");
    CHECK_FALSE(SetFieldText(field, "wxyz"));
    CHECK(SetFieldText(field, "表"));
    CHECK(FieldText(field) == "表");
}

TEST_CASE("a file's text is in the code page only when each of its characters is") {
    // With ① of NEC's row 13, a kanji of NEC's selection of IBM's, one of IBM's own, and a user-defined character.
    for (const std::string text : {"", "[Install.A]\r\n", "[Install.表ソ能ポァア]\r\nG=$ヂ$\r\n", "ｱｲｳ",
                                   "[A]\r\nB=\x87\x40\xED\x40\xFA\x40\xF0\x40\r\n"}) {
        CAPTURE(text);
        CHECK(IsAnsiFileText(text));
    }
    // ヂ and ポ in UTF-8, a UTF-8 mark before plain text, and a lead byte without its second byte. Other UTF-8 text,
    // such as ソ, is also a pair of Shift-JIS characters. Then the marks of UTF-16, in both byte orders.
    for (const std::string text :
         {"[Install.\xE3\x83\x82]\r\n", "\xE3\x83\x9D", "\xEF\xBB\xBF[Generic]", "a\x82", "\xFF\xFE[", "\xFE\xFF"}) {
        CAPTURE(text);
        CHECK_FALSE(IsAnsiFileText(text));
    }
}

TEST_CASE("where each byte is a character, text whose high bytes all form UTF-8 is refused (English Windows)") {
    // "Café" and "naïve © 2008" in code page 1252, "ÃƒÂ" that only begins like UTF-8, a UTF-8 pair behind a letter
    // of the code page, and forms that UTF-8 does not allow: a shortest form made long, a surrogate, a lone lead.
    for (const std::string text : {"", "[Generic]\r\n", "Caf\xE9\r\n", "na\xEFve \xA9 2008", "\xC3\x83\xC2",
                                   "\xE9t\xC3\xA9", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xC3"}) {
        CAPTURE(text);
        CHECK(IsAnsiFileText(text));
    }
    // "Café", "5 €" and an emoji in UTF-8, and the marks of UTF-8 and UTF-16.
    for (const std::string text :
         {"Caf\xC3\xA9\r\n", "5 \xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF[A]", "\xFF\xFE[", "\xFE\xFF"}) {
        CAPTURE(text);
        CHECK_FALSE(IsAnsiFileText(text));
    }
}
