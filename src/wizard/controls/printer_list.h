#pragma once

#include <string>
#include <vector>

#include "install/description/registries.h"
#include "wizard/controls/report_list.h"

namespace kw {

/// Negative, zero or positive. Dotted addresses sort by their numbers, and before all other texts.
int CompareAddresses(const std::string& first, const std::string& second);

/// Model, comment and address of each device; sortable.
class CPrinterListCtrl : public CReportListCtrl {
public:
    enum Column { kModel, kComment, kAddress };

    void Attach(HWND listView);
    /// Replaces the rows.
    void SetDevices(std::vector<DeviceInfoStrings> devices);
    /// In the order of the rows.
    std::vector<DeviceInfoStrings> SelectedDevices() const;

private:
    std::string GetCellText(size_t object, int column) const override;
    int CompareRows(size_t first, size_t second, int column) const override;
    int GetCellImage(size_t object, int) const override { return IsLocalPort(object) ? 0 : 1; }
    UINT GetColumnFormat(int column) const override {
        return column == kAddress ? kLeftFormat | DT_RIGHT : kLeftFormat;
    }
    bool IsLocalPort(size_t object) const { return devices_[object].portKind == kLocalPortKind; }

    std::vector<DeviceInfoStrings> devices_;
};

}  // namespace kw
