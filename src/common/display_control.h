#pragma once

#include <string>

namespace kw {

/// The parts of the wizard that an administrator can hide with a file beside the program. Each request reads the
/// file again, and whatever it does not switch off is shown.
class CDisplayControlSettings {
public:
    explicit CDisplayControlSettings(std::string fileName = "DispCtrl.ini") : fileName_(std::move(fileName)) {}

    bool GetDisplaySlaDialog() const;
    bool GetDisplayCancelOnProgress() const;
    /// False when the finish page is to close by itself after a run that has nothing to tell.
    bool GetDisplayResultDialog() const;

private:
    std::string ReadDisplayControlValue(const char* key) const;

    std::string fileName_;
};

}  // namespace kw
