// The setup program of the sample product. It installs only the registry values by which the package runner knows the
// product, and reports to the wizard.
#include <windows.h>

#include <string>

#include "../switches.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/registry.h"
#include "install/engine/setup_protocol.h"
#include "ui/window_ref.h"

namespace kw {
namespace {

std::string ControlValue(const std::string& key) {
    return ReadProfileValue(ProgramFolder() + "SETUPCTL.DSC", "Common", key + "DOM_X").value_or("");
}

bool RegisterProduct() {
    const std::string version = ControlValue("ProductVersion");
    const RegistryKey key =
        RegistryKey::Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\TARVO\\Corbelin\\Desk\\Version", KEY_WRITE);
    return !version.empty() && key.SetText("Version", version) && key.SetText("SYSTEMVERSION", version) &&
           key.SetText("Model", "Type-X") && key.SetText("Name", ControlValue("ProductName"));
}

void ReportEnd(std::string_view arguments, bool installed) {
    const WindowRef engine(static_cast<HWND>(ULongToHandle(NumberAfter(arguments, kWindowSwitch))));
    engine.Post(NumberAfter(arguments, kMessageSwitch), installed ? 0 : static_cast<WPARAM>(ReportFlag::Failed));
}

}  // namespace
}  // namespace kw

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
    kw::ReportEnd(arguments, kw::RegisterProduct());
    return 0;
}
