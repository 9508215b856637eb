#include "packbuilder/package_dialog.h"

#include <commdlg.h>

#include <utility>

#include "base/path.h"
#include "base/system.h"
#include "base/text.h"
#include "package/locations.h"
#include "packbuilder/install_image.h"
#include "packbuilder/messages.h"
#include "packbuilder/package_build.h"
#include "packbuilder/resource.h"

namespace kw {
namespace {

constexpr std::pair<int, WPARAM> kTextLimits[] = {
    {IDC_SETUP_PATH, MAX_PATH - 1}, {IDC_USER, 128},   {IDC_PASSWORD, 512},
    {IDC_CONFIRMATION, 512},        {IDC_DOMAIN, 128}, {IDC_DESTINATION, MAX_PATH - 1},
};

/// The account's fields, each with the name that a refusal gives it.
constexpr std::pair<int, UINT> kAccountFields[] = {
    {IDC_USER, IDS_FIELD_USER},
    {IDC_PASSWORD, IDS_FIELD_PASSWORD},
    {IDC_CONFIRMATION, IDS_FIELD_CONFIRMATION},
    {IDC_DOMAIN, IDS_FIELD_DOMAIN},
};

constexpr int kAccountControls[] = {IDC_ACCOUNT_GUIDE,  IDC_USER_LABEL,   IDC_USER,
                                    IDC_PASSWORD_LABEL, IDC_PASSWORD,     IDC_CONFIRMATION_LABEL,
                                    IDC_CONFIRMATION,   IDC_DOMAIN_LABEL, IDC_DOMAIN};

/// Empty when the user cancels.
std::string BrowseForProgram(HWND owner) {
    const std::string filter = ReplaceAll(LoadOwnString(IDS_PROGRAM_FILTER), "|", std::string(1, '\0'));
    std::string path(MAX_PATH, '\0');
    // Systems before Windows 2000 refuse the longer record.
    OPENFILENAMEA request{static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A), owner};
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = path.data();
    request.nMaxFile = MAX_PATH;
    request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return GetOpenFileNameA(&request) ? FieldText(path) : "";
}

/// Empty when the user cancels.
std::string BrowseForFolder(HWND owner) {
    std::string displayName(MAX_PATH, '\0');
    BROWSEINFOA request{.hwndOwner = owner, .pszDisplayName = displayName.data(), .ulFlags = BIF_RETURNONLYFSDIRS};
    return TakeShellPath(SHBrowseForFolderA(&request));
}

}  // namespace

PackageDialog::PackageDialog(HWND owner) : Dialog(IDD_PACKAGE, owner) {}

bool PackageDialog::OnInitDialog() {
    SetText(LoadOwnString(IDS_BUILDER_TITLE));
    // So that the fields hold what the user typed, and a character that the code page lacks can be refused.
    for (const auto& [id, field] : kAccountFields) MakeEditUnicode(id);
    for (const auto& [id, limit] : kTextLimits) Item(id).Send(EM_LIMITTEXT, limit);
    Item(IDC_EXECUTE).Enable(false);
    EnableAccountControls();
    return true;
}

void PackageDialog::OnCommand(int id, int notification) {
    switch (id) {
        case IDC_USE_ACCOUNT: EnableAccountControls(); break;
        case IDC_BROWSE_SETUP: OnBrowseSetup(); break;
        case IDC_BROWSE_DESTINATION: OnBrowseDestination(); break;
        case IDC_EXECUTE: OnExecute(); break;
        case IDC_DESTINATION:
            if (notification == EN_CHANGE) Item(IDC_EXECUTE).Enable(!Item(IDC_DESTINATION).Text().empty());
            break;
    }
}

void PackageDialog::EnableAccountControls() const {
    for (const int id : kAccountControls) Item(id).Enable(Item(IDC_USE_ACCOUNT).IsChecked());
}

void PackageDialog::EnableButtons(bool enabled) const {
    for (const int id : {IDC_EXECUTE, IDC_BROWSE_DESTINATION, IDCANCEL}) Item(id).Enable(enabled);
}

void PackageDialog::OnBrowseSetup() const {
    for (std::string path; !(path = BrowseForProgram(handle_)).empty();) {
        const ImageCheckResult result = ValidateInstallImage(path, ProgramFolder()).result;
        if (result == ImageCheckResult::Valid) return Item(IDC_SETUP_PATH).SetText(path);
        ShowPackageMessage(handle_, MessageFor(result));
    }
}

void PackageDialog::OnBrowseDestination() const {
    const std::string folder = BrowseForFolder(handle_);
    if (!folder.empty()) Item(IDC_DESTINATION).SetText(WithBackslash(folder));
}

void PackageDialog::OnExecute() const {
    const std::string setupPath = Item(IDC_SETUP_PATH).Text();
    const ImageCheck image = ValidateInstallImage(setupPath, ProgramFolder());
    if (image.result != ImageCheckResult::Valid) return Refuse(MessageFor(image.result), IDC_SETUP_PATH);
    if (!CheckAccount()) return;

    const PackageScenario scenario{DetectPackageProduct(image.info.variant.type, setupPath), EnteredAccount()};
    const PackageBuild build(handle_, image.info, scenario, Item(IDC_DESTINATION).Text());
    if (const auto refusal = build.PrepareDestination()) return Refuse(*refusal, IDC_DESTINATION);

    EnableButtons(false);
    build.Run();
    EnableButtons(true);
    // Disabling the button took the focus away from the dialog.
    FocusItem(IDC_EXECUTE);
}

bool PackageDialog::CheckAccount() const {
    const auto account = EnteredAccount();
    // Changed into the code page, the account would be one that cannot log on, on every PC.
    for (const auto& [id, field] : kAccountFields) {
        if (account && !Item(id).ExactText()) {
            Refuse(Substitute(LoadOwnString(IDS_UNSPELLABLE_TEXT), LoadOwnString(field)), id);
            return false;
        }
    }
    if (account && account->user.empty()) {
        Refuse(IDS_NO_USER, IDC_USER);
        return false;
    }
    if (account && account->password != Item(IDC_CONFIRMATION).Text()) {
        Refuse(IDS_PASSWORDS_DIFFER, IDC_PASSWORD);
        return false;
    }
    return true;
}

std::optional<InstallAccount> PackageDialog::EnteredAccount() const {
    if (!Item(IDC_USE_ACCOUNT).IsChecked()) return {};
    return InstallAccount{Item(IDC_DOMAIN).Text(), Item(IDC_USER).Text(), Item(IDC_PASSWORD).Text()};
}

void PackageDialog::Refuse(UINT textId, int controlId) const {
    Refuse(LoadOwnString(textId), controlId);
}

void PackageDialog::Refuse(const std::string& text, int controlId) const {
    ShowPackageMessage(handle_, text);
    FocusItem(controlId);
    Item(controlId).Send(EM_SETSEL, 0, -1);
    Item(controlId).Send(EM_SCROLLCARET);
}

}  // namespace kw
