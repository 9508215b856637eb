#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kw {

/// The wizard's command line. Switches begin with "-" or "/" and match in any letter case. A switch's value is
/// the first word after it; unknown switches and other words are ignored.
class CWizardCommandLineInfo {
public:
    void Parse(std::span<const std::string> arguments);

    const std::string& GetDisplayArgument() const { return display_; }
    const std::string& GetFileArgument() const { return file_; }
    const std::string& GetKindArgument() const { return kind_; }
    /// The user who started the first instance.
    const std::string& GetDuplicationArgument() const { return duplicationUser_; }
    bool IsQuickSwitch() const { return quick_; }
    bool IsSkipSwitch() const { return skip_; }
    bool IsDuplicationSwitch() const { return duplication_; }
    bool IsContinueSwitch() const { return continue_; }

private:
    void ParseWizardSwitch(std::string_view name);
    void ParseWizardValue(std::string_view word);

    /// The value that the next word fills.
    std::string CWizardCommandLineInfo::*pending_ = nullptr;
    std::string display_;
    std::string file_;
    std::string kind_;
    std::string duplicationUser_;
    bool quick_ = false;
    bool skip_ = false;
    bool duplication_ = false;
    bool continue_ = false;
};

CWizardCommandLineInfo& GetCommandLineInfo();
void ReleaseCommandLineInfo();

}  // namespace kw
