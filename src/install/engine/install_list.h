// The run's ordered items: one for each component of the description, or for each Install. and Uninstall. section
// of the scenario.
#pragma once

#include <windows.h>

#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "common/install_log.h"
#include "install/scenario/records.h"

namespace kw {

/// What the name of a description's section for a component begins with.
inline constexpr char kComponentSection[] = "Component.";

/// The keys of a description's Component. section, and three that only a scenario gives.
struct ComponentValues {
    std::string section;
    std::string componentName;
    std::string componentKind;
    std::string quick;
    std::string custom;
    std::string oneInstall;
    std::string defaultLanguage;
    std::string administrators;
    std::string diskSize;
    std::string supportOs;
    std::string supportLanguage;
    std::string defaultDirectory;
    std::string setup;
    std::string silent;
    std::string interactive;
    std::string comment;
    std::string sourcePath;
    std::string portType;

    std::string skip;
    std::string startMessage;
    std::string endMessage;
};

struct InstallItem {
    /// The values as the file has them.
    ComponentValues asRead;
    /// The values for this system and the item's language.
    ComponentValues resolved;
    /// A name of the language table.
    std::string language;
    /// Made from an Uninstall. section.
    bool isRemoval = false;

    bool offered = true;
    bool checked = false;
    /// The item has run, in this process or before a reboot.
    bool runMark = false;
    /// The end of its setup program has been dealt with.
    bool ended = false;
    bool askedForReboot = false;
    /// The code that the setup program gave with its end.
    int result = 0;
    /// Where the setup program wants to be told to stop, once it has said so.
    HWND stopWindow = nullptr;
    UINT stopMessage = 0;

    /// The section name, by which other records refer to the item.
    const std::string& Key() const { return resolved.section; }
    /// Offered, ticked and not yet run.
    bool IsPending() const { return offered && checked && !runMark; }
};

/// How a component gets along with others, from its `OneInstall` value: "ON" and "EXCLUSIVE" in any case, and
/// every other value ordinary. The component page shows and ticks by this, and the installer must run what the user
/// saw there.
enum class ComponentMode { Ordinary, OneInstall, Exclusive };

ComponentMode GetComponentMode(const InstallItem& item);
/// The item may be installed together with others.
bool ItemIsOrdinary(const InstallItem& item);
/// The item starts ticked on the component page, and is installed by the automatic mode: only one whose
/// `OneInstall` is "OFF".
bool ItemIsPreselected(const InstallItem& item);
/// The item is installed by the printer-driver installer, which runs once for all such items.
bool ItemNeedsInputFile(const InstallItem& item);
bool ItemSupportsPortType(const InstallItem& item, std::string_view portKind);
/// The item is an after-reboot action.
bool ItemIsRunOnce(const InstallItem& item);
/// The catalogue names the item in `DependTQXNComponent`, or in `LastComponent`.
bool ItemIsTQXNDependent(const InstallItem& item);
bool ItemIsLastComponent(const InstallItem& item);

LoggedItem ToLoggedItem(const InstallItem& item);
/// Logs that the item failed, with its result code, unless the error record holds a message that tells more.
void WriteLogItemFailed(const InstallItem& item);

/// An item keeps its address for as long as it is in the list, also when it is moved.
class CInstallList {
public:
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    InstallItem& AddInstallItem(InstallItem item) { return items_.emplace_back(std::move(item)); }
    void RemoveAllRecords() { items_.clear(); }

    /// The first item with this key, in any letter case; null when there is none.
    InstallItem* FindInstallItem(std::string_view key);
    /// What %LANGUAGE_ID% stands for in the texts of this section; nothing when it is not an item's.
    std::optional<LANGID> GetItemLanguageId(std::string_view key);

    /// Moves the first and the last of the items that `DependTQXNComponent` names to the end, in the order of the
    /// names. The first form is for a scenario's items, the second for a description's.
    void MoveDependentInstallItemsLast() { MoveDependantsLast(kInstallSection); }
    void MoveDependentComponentItemsLast() { MoveDependantsLast(kComponentSection); }

private:
    void MoveDependantsLast(std::string_view prefix);

    std::list<InstallItem> items_;
};

CInstallList& GetInstallList();
void ReleaseInstallList();

/// Expands the placeholders and user-table names in a text of the section `key`.
std::string ExpandForSection(std::string_view text, std::string_view key);

}  // namespace kw
