#pragma once

#include <string>
#include <vector>

#include "install/engine/install_list.h"
#include "ui/dialog.h"

namespace kw {

/// Lets the user choose the language in which one component is installed.
class CLanguageDialog : public Dialog {
public:
    CLanguageDialog(HWND owner, const InstallItem& item);

    /// After IDOK: the display name of the choice.
    const std::string& GetChosenText() const { return chosen_; }

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void FillLanguageList();

    const InstallItem& item_;
    std::vector<std::string> rows_;
    std::string chosen_;
};

}  // namespace kw
