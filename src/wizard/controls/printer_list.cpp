#include "wizard/controls/printer_list.h"

#include <winsock.h>

#include "base/text.h"
#include "common/app_context.h"
#include "wizard/res/resource.h"

namespace kw {
namespace {

int CompareTexts(const std::string& first, const std::string& second) {
    const int order =
        CompareStringA(GetAppContext().GetLanguageId(), NORM_IGNOREWIDTH, first.c_str(), -1, second.c_str(), -1);
    return order == 0 ? 0 : order - CSTR_EQUAL;
}

std::optional<u_long> NumberOf(const std::string& address) {
    // inet_addr would take a part with a leading zero as octal.
    std::vector<std::string> parts = SplitExactly(address, '.');
    for (std::string& part : parts) {
        while (part.size() > 1 && part.front() == '0') part.erase(0, 1);
    }
    const u_long number = Trim(address).empty() ? INADDR_NONE : inet_addr(Join(parts, ".").c_str());
    if (number == INADDR_NONE) return {};
    return ntohl(number);
}

}  // namespace

int CompareAddresses(const std::string& first, const std::string& second) {
    const auto a = NumberOf(first);
    const auto b = NumberOf(second);
    if (a && b) return (*a > *b) - (*a < *b);
    if (a || b) return a ? -1 : 1;
    return CompareTexts(first, second);
}

void CPrinterListCtrl::Attach(HWND listView) {
    constexpr int kIcons[] = {IDI_PRINTER, IDI_NETWORK_PRINTER};
    CReportListCtrl::Attach(listView);
    SetupImageLists({}, kIcons);
}

void CPrinterListCtrl::SetDevices(std::vector<DeviceInfoStrings> devices) {
    DeleteAllRows();
    devices_ = std::move(devices);
    for (size_t i = 0; i < devices_.size(); ++i) AddRow();
}

std::vector<DeviceInfoStrings> CPrinterListCtrl::SelectedDevices() const {
    std::vector<DeviceInfoStrings> selected;
    for (const int row : SelectedRows()) selected.push_back(devices_[GetRowObject(row)]);
    return selected;
}

std::string CPrinterListCtrl::GetCellText(size_t object, int column) const {
    const DeviceInfoStrings& device = devices_[object];
    return column == kModel ? device.modelName : column == kComment ? device.comment : device.address;
}

int CPrinterListCtrl::CompareRows(size_t first, size_t second, int column) const {
    if (column != kAddress) return CompareTexts(GetCellText(first, column), GetCellText(second, column));
    if (IsLocalPort(first) || IsLocalPort(second)) return IsLocalPort(second) - IsLocalPort(first);
    return CompareAddresses(devices_[first].address, devices_[second].address);
}

}  // namespace kw
