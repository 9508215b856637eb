// The two lists whose rows are items of the install list.
#pragma once

#include <vector>

#include "install/engine/install_list.h"
#include "wizard/controls/report_list.h"

namespace kw {

/// Posted to the component list's page. wParam: the row whose box the user has toggled; lParam: 1.
inline constexpr UINT WM_KW_CHECKCHANGED = 0x55E;

class CItemListCtrl : public CReportListCtrl {
public:
    /// The item must outlive the list. Returns its row.
    int AddItem(InstallItem& item);
    InstallItem& ItemAt(int row) const { return ItemOf(GetRowObject(row)); }

protected:
    /// Also loads the icons of the component kinds.
    void Attach(HWND listView, std::span<const int> stateIcons);
    InstallItem& ItemOf(size_t object) const { return *entries_[object].item; }
    virtual int ImageOf(const InstallItem& item) const = 0;

private:
    struct Entry {
        InstallItem* item;
        /// Looked up once, because that reads a file.
        int image;
    };

    int GetCellImage(size_t object, int) const override { return entries_[object].image; }

    std::vector<Entry> entries_;
};

/// Name, language and size, with a check box.
class CComponentListCtrl : public CItemListCtrl {
public:
    enum Column { kName, kLanguage, kSize };

    void Attach(HWND listView);
    bool IsRowChecked(int row) const { return GetRowCheckState(row) == CheckState::Checked; }
    static std::string TextOf(const InstallItem& item, int column);

private:
    std::string GetCellText(size_t object, int column) const override { return TextOf(ItemOf(object), column); }
    UINT GetColumnFormat(int column) const override { return column == kSize ? kLeftFormat | DT_RIGHT : kLeftFormat; }
    int ImageOf(const InstallItem& item) const override;
    void OnRowCheckChanged(int row) override;
};

/// The steps of a run; `CheckState::Checked` shows a step as done.
class CProgressListCtrl : public CItemListCtrl {
public:
    void Attach(HWND listView);
    /// Brings the row into view. One below the view comes second, after the step just done, so that the list need
    /// not scroll again for the next steps: scrolling is the dearest thing that the wizard does for a step.
    void TurnPageTo(int row) const;

private:
    std::string GetCellText(size_t object, int column) const override;
    int ImageOf(const InstallItem& item) const override;
    bool HasCheckBoxes() const override { return false; }
};

}  // namespace kw
