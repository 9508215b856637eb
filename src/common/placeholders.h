// Texts from scenario and description files may hold %NAME% placeholders and $NAME$ columns of the user table.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace kw {

inline constexpr char kReportPlaceholder[] = "%INSTMSGPARAM%";
inline constexpr char kInputFilePlaceholder[] = "%INPUTFILE%";

/// `itemLanguage` is the language of the install item that the text belongs to. Without one, %LANGUAGE_ID% stays in
/// the text, as every unknown placeholder does.
std::string ExpandPlaceholders(std::string_view text, std::optional<LANGID> itemLanguage = {});

/// The same, followed by the names of the run's user table.
std::string ExpandPlaceholdersAndVariables(std::string_view text, std::optional<LANGID> itemLanguage = {});

}  // namespace kw
