#pragma once

#include <string>
#include <string_view>

#include "install/description/description_file.h"

namespace kw {

/// A `DefaultLanguage` that offers a component only in the languages that it supports.
inline constexpr char kNoCandidate[] = "NOCANDIDATE";

/// The display language if the component supports it, or else the user's, or else the component's default.
std::string ChooseLanguage(const std::string& defaultLanguage, std::string_view supported, const std::string& display,
                           const std::string& user);

/// The description, put to use. Loading it applies [SetupScript] to the run context, and fills the install list with
/// the components and the printer registry with the models that they have drivers for.
class CSetupDescription : public CDescriptionFile {
public:
    explicit CSetupDescription(std::string path);

    /// Resolves an item's commands and source path again. Call it right before the item runs, when its language and
    /// the window to report to are final.
    void ResolveItem(InstallItem& item) const;
    /// The item's source path for a system, which need not be this one.
    std::string SourcePathFor(const InstallItem& item, const std::string& osKeyword) const;

private:
    bool BuildCandidateLists() const;
    InstallItem MakeItem(const ComponentValues& component) const;
    ComponentValues ResolveRecord(const InstallItem& item, const std::string& osKeyword) const;
};

}  // namespace kw
