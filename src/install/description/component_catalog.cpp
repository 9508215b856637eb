#include "install/description/component_catalog.h"

#include "base/profile.h"
#include "base/text.h"
#include "common/app_context.h"
#include "install/engine/install_list.h"

namespace kw {

int GetCatalogRow(std::string_view kind) {
    for (const CatalogEntry& entry : kComponentCatalog) {
        if (EqualsNoCase(entry.kind, kind)) return static_cast<int>(&entry - kComponentCatalog);
    }
    return GetCatalogRow("Other");
}

int GetComponentIconId(const std::string& itemKey, const std::string& componentName) {
    const size_t dot = Find(itemKey, ".");
    const std::string fromDot = dot == kNotFound ? "" : itemKey.substr(dot);
    for (const std::string& section :
         {itemKey, kComponentSection + itemKey, "Component" + fromDot, kComponentSection + componentName}) {
        if (const auto kinds = ReadProfileValue(GetAppContext().GetCatalogPath(), section, "Icon")) {
            // A list names the kind with its first value.
            return GetCatalogRow(Trim(SplitExactly(*kinds, ',').front()));
        }
    }
    return GetCatalogRow("Driver");
}

}  // namespace kw
