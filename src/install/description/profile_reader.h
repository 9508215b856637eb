#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "common/key_file.h"
#include "common/key_table_reader.h"

namespace kw {

/// A reader whose values can come from elsewhere, so that one file serves every language and system: "EXPORT_LANG"
/// stands for the same section and key of "KWLNG???.IRC" for the display language, and "EXPORT_DAT" for those of
/// "KWDAT.IRC". Both files lie in the program folder; one that is needed and missing, or not in the ANSI code page, is
/// recorded as an error and gives no value.
class CProfileReader : public CIniKeyTableReader {
public:
    using CIniKeyTableReader::CIniKeyTableReader;

    /// The value with its placeholders expanded; the default when it is absent or empty.
    std::string ReadKeyValue(const std::string& section, const std::string& key, const std::string& defaultValue,
                             const Qualifiers& qualifiers = {}, std::optional<LANGID> itemLanguage = {}) const;

private:
    /// Each is loaded when it is first needed.
    mutable std::optional<CKeyFile> languageValues_;
    mutable std::optional<CKeyFile> dataValues_;
};

}  // namespace kw
