#include "common/display_control.h"

#include "base/profile.h"
#include "base/text.h"
#include "common/app_context.h"

namespace kw {

bool CDisplayControlSettings::GetDisplaySlaDialog() const {
    return ReadDisplayControlValue("DisplaySLADialog") != "OFF";
}

bool CDisplayControlSettings::GetDisplayCancelOnProgress() const {
    return ReadDisplayControlValue("DisplayCancelOnProgress") != "OFF";
}

bool CDisplayControlSettings::GetDisplayResultDialog() const {
    return ReadDisplayControlValue("DisplayResultDialog") != "OFFIFNOINFO";
}

std::string CDisplayControlSettings::ReadDisplayControlValue(const char* key) const {
    return ToUpper(
        ReadProfileValue(GetAppContext().GetProgramFolder() + fileName_, "DisplayControl", key).value_or(""));
}

}  // namespace kw
