#include <regex>

#include "base/text.h"
#include "common/error_record.h"
#include "common/key_file.h"
#include "common/key_table_reader.h"
#include "common/messages.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("key files are read in whole lines, and the most specific name wins") {
    const std::string longText(300, 'x');
    const CKeyFile file(PutFile(NewFolder() + "a.irc", "top=1\r\n[ゾ]\r\nKEY = old\nKEY = 表  \r\nlong=" + longText +
                                                           "\nA=bare\nA.x=1\nA.y=2\nA.x.z=both\nA.empty=\n[Last]"));
    CHECK(file.LookupKeyValue("", "top") == "1");
    CHECK(file.LookupKeyValue("ゾ", "KEY") == "表  ");
    CHECK(file.LookupKeyValue("ゾ", "key", "default") == "default");
    CHECK(file.LookupKeyValue("ゾ", "long") == longText);
    const auto lookUp = [&](const char* first, const char* second) {
        return file.LookupKeyValue("ゾ", "A", "default", {first, second});
    };
    CHECK(Strings{lookUp("", ""), lookUp("x", ""), lookUp("", "y"), lookUp("x", "q"), lookUp("x", "y"),
                  lookUp("x", "z"), lookUp("x", "empty")} == Strings{"bare", "1", "2", "1", "2", "both", "default"});
}

TEST_CASE("every text exists in both language files and in the program") {
    StartRun();
    const std::string header = FileBytes(SourcePath("src\\common\\text_ids.h"));
    const std::regex definition("KW_TEXT\\((IDS_\\w+), (\\d+)\\)");
    const std::sregex_iterator first(header.begin(), header.end(), definition);
    REQUIRE(first != std::sregex_iterator());
    for (const char* language : {"JAPANESE", "ENGLISH"}) {
        GetAppContext().SetDisplayLanguage(language);
        for (auto match = first; match != std::sregex_iterator(); ++match) {
            const std::string name = match->str(1);
            const std::string own = GetResString({static_cast<unsigned>(ToInt(match->str(2))), ""});
            const std::string text = GetResString({0, name});
            CHECK_MESSAGE((!own.empty() && !text.empty() && Contains(own, "%s") == Contains(text, "%s")), name);
        }
        for (int error = 0; error <= static_cast<int>(Error::FileEncoding); ++error) {
            GetErrorRecord().SetError(static_cast<Error>(error));
            CHECK_MESSAGE(!GetErrorRecord().GetErrorMessage().empty(), "error ", error);
        }
        for (LANGID primary = 1; primary < 0x30; ++primary) {
            const std::string name = GetLanguageTable().LanguageNameById(primary, Languages::All);
            if (!name.empty())
                CHECK(GetLanguageTable().LanguageNameByDisplayName(GetLanguageDisplayName(name), Languages::All) ==
                      name);
        }
    }
}

TEST_CASE("texts follow the display language, and only message boxes fall back to the program's own") {
    const std::string folder = StartRun("JAPANESE");
    CHECK(GetResString(IDS_BUTTON_FINISH) == "完了");
    PutFile(folder + "RES\\KWRESDEU.IRC", "[String]\nIDS_ERR_PORT=%s 100%% %s %n\nIDS_WARNING_REBOOT=表n\\nb\n");
    GetAppContext().SetDisplayLanguage("DEUTSCH");
    CHECK(GetResString(IDS_BUTTON_FINISH) == "");
    CHECK(GetMessageText(IDS_BUTTON_FINISH) == "完了");
    CHECK(GetMessageText(IDS_WARNING_REBOOT) == "表n\nb");

    CErrorRecord& error = GetErrorRecord();
    error.SetError(Error::Port, "ソ%s");
    CHECK(error.GetErrorMessage() == "ソ%s 100% %s %n");
    error.SetError(Error::FileLoad, "x");
    CHECK(error.GetErrorMessage() == "");
    error.SetError(Error::FileLoad, "x", TextSource::OwnTable);
    CHECK(error.GetErrorMessage() == "ファイルの読み込みに失敗しました。'x'");
}

TEST_CASE("languages match by id or primary language, among the supported or available ones") {
    const std::string folder = StartRun();
    PutFile(folder + "RES\\KWRESFRA.IRC", "[String]\nSCENARIOINSTALLOK=on\n");
    PutFile(folder + "RES\\KWRESDEU.IRC", "[String]\nSCENARIOINSTALLOK=OFF\n");
    CLanguageTable table;
    CHECK(table.LanguageNameById(0x0C0C, Languages::Supported) == "FRANCAIS");
    CHECK(table.LanguageNameById(0x0404, Languages::Supported) == "CHIN_TRA");
    CHECK(table.CheckAvailableLanguageId(0x0C0C) == 0x0C0C);
    CHECK(table.CheckAvailableLanguageId(0x0407) == 0);
    CHECK(table.GetUserLanguageId() == 0x411);

    table.MarkSupportedLanguages("english,,Dansk,ENGLISH,KLINGON");
    CHECK(table.GetSupportedCount() == 2);
    CHECK(table.GetUserLanguageName() == "");
    CHECK(table.LanguageCodeByName("francais", Languages::Supported) == "");
    CHECK(table.LanguageIdByName("francais", Languages::All) == 0x040C);
}

TEST_CASE("sections go to the first kind they begin with, until a mandatory key is missing") {
    struct Record {
        std::string name;
        std::string mode;
    };
    struct Reader : CIniKeyTableReader {
        explicit Reader(const std::string& text) : CIniKeyTableReader(PutFile(NewFolder() + "a.ini", text)) {
            static constexpr const char* kKinds[] = {"Delete.", "DeletePort."};
            complete = ReadAllSections(kKinds);
        }
        bool ParseSection(const std::string& section, size_t kind) override {
            static constexpr KeyTableEntry<Record> kKeys[] = {{"Name", &Record::name, Presence::Mandatory},
                                                              {"Mode", &Record::mode, Presence::Optional, "OFF"}};
            Record record;
            if (!ReadRecord(section, kKeys, record)) return false;
            seen.push_back(std::to_string(kind) + record.name + record.mode);
            return true;
        }
        Strings seen;
        bool complete = false;
    };
    const Reader reader(
        "[deleteport.A]\nName=a\n[Other]\n[Delete.B]\nName=b\nMode=\n[Delete.C]\nMode=x\n[Delete.D]\nName=d\n");
    CHECK(reader.seen == Strings{"1aOFF", "0b"});
    CHECK_FALSE(reader.complete);
    CHECK(reader.GetMissingKey().value().section == "Delete.C");
    CHECK(reader.GetMissingKey().value().key == "Name");
    CHECK_FALSE(Reader("no sections\n").complete);
}
