// The kinds of component, which KW.INI assigns with its key `Icon`.
#pragma once

#include <string>
#include <string_view>

namespace kw {

struct CatalogEntry {
    /// An icon resource of the wizard.
    int iconId;
    const char* kind;
};

/// The lists load these icons in this order, so a row's number is its image.
inline constexpr CatalogEntry kComponentCatalog[] = {
    {131, "Driver"},     {140, "Tamsel"},  {141, "TXClient"}, {143, "Other"},
    {149, "Sheafcraft"}, {150, "Corvena"}, {148, "Corvena2"}, {142, "Fenwick"},
};

/// The row of a kind, in any letter case; that of "Other" for an unknown one.
int GetCatalogRow(std::string_view kind);

/// The row for an item; that of "Driver" when KW.INI names no kind for it.
int GetComponentIconId(const std::string& itemKey, const std::string& componentName = "");

}  // namespace kw
