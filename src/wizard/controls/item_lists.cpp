#include "wizard/controls/item_lists.h"

#include <algorithm>

#include "base/text.h"
#include "common/string_table.h"
#include "install/description/component_catalog.h"
#include "wizard/res/resource.h"

namespace kw {

void CItemListCtrl::Attach(HWND listView, std::span<const int> stateIcons) {
    CReportListCtrl::Attach(listView);
    std::vector<int> kindIcons;
    for (const CatalogEntry& entry : kComponentCatalog) kindIcons.push_back(entry.iconId);
    SetupImageLists(stateIcons, kindIcons);
}

int CItemListCtrl::AddItem(InstallItem& item) {
    entries_.push_back({&item, ImageOf(item)});
    return AddRow();
}

void CComponentListCtrl::Attach(HWND listView) {
    constexpr int kBoxes[] = {IDI_BLANK, IDI_UNCHECKED, IDI_CHECKED, IDI_DISABLED};
    CItemListCtrl::Attach(listView, kBoxes);
}

std::string CComponentListCtrl::TextOf(const InstallItem& item, int column) {
    if (column == kLanguage) return GetLanguageDisplayName(item.language);
    if (column == kSize) {
        const int size = ToInt(item.resolved.diskSize);
        return size == 0 ? "" : std::to_string(size) + "KB";
    }
    const ComponentMode mode = GetComponentMode(item);
    const char* mark = mode == ComponentMode::OneInstall ? "+" : mode == ComponentMode::Exclusive ? "*" : "";
    return mark + item.resolved.componentName;
}

int CComponentListCtrl::ImageOf(const InstallItem& item) const {
    return GetComponentIconId(item.Key());
}

void CComponentListCtrl::OnRowCheckChanged(int row) {
    WindowRef(GetParent(handle_)).Post(WM_KW_CHECKCHANGED, row, 1);
}

void CProgressListCtrl::Attach(HWND listView) {
    constexpr int kMarks[] = {IDI_BLANK, IDI_BLANK, IDI_DONE, IDI_BLANK};
    CItemListCtrl::Attach(listView, kMarks);
}

void CProgressListCtrl::TurnPageTo(int row) const {
    const auto top = static_cast<int>(Send(LVM_GETTOPINDEX));
    const auto pageSize = static_cast<int>(Send(LVM_GETCOUNTPERPAGE));
    if (row >= top + pageSize) Send(LVM_ENSUREVISIBLE, std::min(row + pageSize - 2, RowCount() - 1));
    Send(LVM_ENSUREVISIBLE, row);
}

std::string CProgressListCtrl::GetCellText(size_t object, int) const {
    const InstallItem& item = ItemOf(object);
    return ItemIsRunOnce(item) ? GetResString(IDS_PROG_AFTER_FOLLOW) : item.resolved.componentName;
}

int CProgressListCtrl::ImageOf(const InstallItem& item) const {
    return GetComponentIconId(item.Key(), item.resolved.componentName);
}

}  // namespace kw
