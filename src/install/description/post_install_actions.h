#pragma once

#include <string>
#include <vector>

namespace kw {

struct ActionRecord {
    /// What is opened, relative to the program folder.
    std::string file;
    /// For its check box.
    std::string text;
};

/// What the finish page offers to open. The action file has a section "Action<n>.<name>" for each; their texts are
/// the keys "LastAction.<name>" of "KWACT???.IRC" in the program folder.
class CPostInstallActions {
public:
    explicit CPostInstallActions(const std::string& path);

    /// In the order of their numbers. None when the file has a foreign section or an action without a file.
    const std::vector<ActionRecord>& Actions() const { return actions_; }
    const std::string& Title() const { return title_; }

private:
    std::vector<ActionRecord> actions_;
    std::string title_;
};

/// "KWACTION.IRC" in the program folder.
std::string PostInstallActionFile();
/// Whether the action file and the texts of the display language are in the ANSI code page, or absent. The error
/// record names the first that is not.
[[nodiscard]] bool CheckPostInstallActionFiles();

}  // namespace kw
