// Every text that a user sees. The language files hold them by name, and the program's own Japanese string table
// by number.
#pragma once

#include <string>
#include <string_view>

#include "common/text_ids.h"

namespace kw {

/// The text in the display language, as stored; empty when the language file lacks it. Only an id without a name
/// gives the program's own text.
std::string GetResString(TextId id);
/// The same for the launcher, which lies one folder above the wizard.
std::string GetResStringKitwrt(TextId id);

/// The name of a language, such as "DEUTSCH", in the display language.
std::string GetLanguageDisplayName(std::string_view language);

/// The resource file, relative to the program folder, of the language with this three-letter code.
std::string ResourceFileName(std::string_view languageCode);
/// The same for the text that the printer page shows before it hands over to the component page.
std::string HintFileName(std::string_view languageCode);

}  // namespace kw
