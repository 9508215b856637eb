#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "packbuilder/package_scenario.h"
#include "ui/dialog.h"

namespace kw {

/// Asks for the image, the account and the destination, and builds packages until the user closes it.
class PackageDialog : public Dialog {
public:
    explicit PackageDialog(HWND owner);

private:
    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    /// Enter while Execute is disabled must not close the dialog.
    void OnOK() override {}

    void EnableAccountControls() const;
    void EnableButtons(bool enabled) const;
    void OnBrowseSetup() const;
    void OnBrowseDestination() const;
    void OnExecute() const;
    bool CheckAccount() const;
    std::optional<InstallAccount> EnteredAccount() const;
    /// Shows the text and sends the user back to the control.
    void Refuse(UINT textId, int controlId) const;
    void Refuse(const std::string& text, int controlId) const;
};

}  // namespace kw
