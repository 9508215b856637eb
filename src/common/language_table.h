#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace kw {

/// The language that is used when nothing else fits.
inline constexpr char kFallbackLanguage[] = "ENGLISH";

struct LanguageRow {
    /// The language's name in description and scenario files.
    const char* name;
    /// Its three letters in file names.
    const char* code;
    LANGID id;
    /// The install image supports it.
    bool supported = true;
    /// Its resource file is there and declares itself complete.
    bool available = false;
};

/// Which rows a lookup considers.
enum class Languages { All, Supported, Available };

/// The 19 languages. Names match in any letter case; an id matches exactly or else by its primary language. A lookup
/// that finds nothing gives an empty text or 0.
class CLanguageTable {
public:
    CLanguageTable();

    /// From now on only the languages of this comma-separated list are supported.
    void MarkSupportedLanguages(std::string_view names);
    /// 0 until `MarkSupportedLanguages` is called.
    int GetSupportedCount() const { return supportedCount_; }

    const std::string& GetDefaultLanguage() const { return defaultLanguage_; }
    void SetDefaultLanguage(std::string name) { defaultLanguage_ = std::move(name); }

    /// The supported language of the Windows user; null when there is none.
    const LanguageRow* FindUserLanguageRow() const;
    LANGID GetUserLanguageId() const;
    std::string GetUserLanguageName() const;

    std::string LanguageNameById(LANGID id, Languages among) const;
    LANGID LanguageIdByName(std::string_view name, Languages among) const;
    std::string LanguageCodeByName(std::string_view name, Languages among) const;
    /// The reverse of `GetLanguageDisplayName`.
    std::string LanguageNameByDisplayName(std::string_view text, Languages among) const;
    /// The id itself when an available language matches it.
    LANGID CheckAvailableLanguageId(LANGID id) const;
    /// A language is available when the program folder's language files have its texts for scenarios. Asked again
    /// by a program that writes in another program's texts.
    void MarkAvailableLanguages();

private:
    template <typename Test>
    const LanguageRow* FindRow(Languages among, Test test) const;
    const LanguageRow* FindById(LANGID id, Languages among) const;
    const LanguageRow* FindByName(std::string_view name, Languages among) const;

    std::vector<LanguageRow> rows_;
    std::string defaultLanguage_ = kFallbackLanguage;
    int supportedCount_ = 0;
};

CLanguageTable& GetLanguageTable();
void ReleaseLanguageTable();

}  // namespace kw
