#include "common/command_line.h"

#include "base/singleton.h"
#include "base/text.h"

namespace kw {

void CWizardCommandLineInfo::Parse(std::span<const std::string> arguments) {
    for (const std::string_view word : arguments) {
        if (word.starts_with('-') || word.starts_with('/')) {
            ParseWizardSwitch(word.substr(1));
        } else {
            ParseWizardValue(word);
        }
    }
}

void CWizardCommandLineInfo::ParseWizardSwitch(std::string_view name) {
    if (EqualsNoCase(name, "display")) {
        pending_ = &CWizardCommandLineInfo::display_;
    } else if (EqualsNoCase(name, "file")) {
        pending_ = &CWizardCommandLineInfo::file_;
    } else if (EqualsNoCase(name, "kind")) {
        pending_ = &CWizardCommandLineInfo::kind_;
    } else if (EqualsNoCase(name, "duplication")) {
        duplication_ = true;
        pending_ = &CWizardCommandLineInfo::duplicationUser_;
    } else if (EqualsNoCase(name, "skip")) {
        skip_ = true;
    } else if (EqualsNoCase(name, "continue")) {
        continue_ = true;
    } else {
        quick_ |= EqualsNoCase(name, "quick");
        pending_ = nullptr;
    }
}

void CWizardCommandLineInfo::ParseWizardValue(std::string_view word) {
    if (pending_ && (this->*pending_).empty()) this->*pending_ = word;
    pending_ = nullptr;
}

CWizardCommandLineInfo& GetCommandLineInfo() {
    return Singleton<CWizardCommandLineInfo>::Get();
}

void ReleaseCommandLineInfo() {
    Singleton<CWizardCommandLineInfo>::Release();
}

}  // namespace kw
