// QZPack: turns a product's install image into an auto-update package.
#include <windows.h>

#include "packbuilder/messages.h"
#include "packbuilder/package_dialog.h"
#include "packbuilder/resource.h"
#include "ui/dialog.h"

namespace kw {
namespace {

constexpr UINT WM_QZ_SHOWMAINDIALOG = 0x4CA;

/// Stays minimised, and gives the program its icon and its button on the task bar.
class PackageStartDialog : public Dialog {
public:
    PackageStartDialog() : Dialog(IDD_START) {}

private:
    bool OnInitDialog() override {
        const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_BUILDER));
        Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        ShowWindow(handle_, SW_SHOWMINIMIZED);
        Post(WM_QZ_SHOWMAINDIALOG);
        return true;
    }

    std::optional<LRESULT> OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message != WM_QZ_SHOWMAINDIALOG) return {};
        PackageDialog(handle_).DoModal();
        End(IDCANCEL);
        return 0;
    }
};

}  // namespace
}  // namespace kw

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    kw::ShowPackageMessage(nullptr, IDS_START_NOTICE, MB_OK);
    kw::PackageStartDialog().DoModal();
    return 0;
}
