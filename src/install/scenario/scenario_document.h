#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/account.h"
#include "install/scenario/scenario_file.h"

namespace kw {

/// The run's scenario. Loading it adds an item to the install list for each Install. and Uninstall. section, and
/// gives the run context the error question and the alternate account of [Generic].
///
/// The items' texts keep their placeholders in both value sets, since the window to report to does not exist yet:
/// use `ExpandForSection` when an item runs.
class CScenarioDocument : public CScenarioFile {
public:
    explicit CScenarioDocument(std::string path);
};

/// Without a path, the current document, which is an empty one in the interactive modes. Another path than the
/// current document's replaces it.
CScenarioDocument& GetScenario(const std::string& path = "");
void ReleaseScenario();

/// An empty text stays empty. Nothing when the text cannot be unscrambled.
std::optional<std::string> UnscrambleCredential(std::string_view text);
/// When a field cannot be unscrambled, an account without a user, as one that names none: a logon with the other
/// fields, or with the PC's name for the domain, would fail, and count towards the lockout of the account.
Credentials UnscrambleAccount(std::string_view user, std::string_view domain, std::string_view password);

}  // namespace kw
