#pragma once

#include <optional>
#include <string>

#include "base/handle.h"
#include "standins/model/model_api.h"

namespace kw {

inline constexpr char kModelLibraryFile[] = "KWMODEL.DLL";
inline constexpr char kModelTableFile[] = "KWMODEL.CSV";

/// The model library of the program folder, with its table loaded.
class CModelInfoLibrary {
public:
    CModelInfoLibrary();
    CModelInfoLibrary(const CModelInfoLibrary&) = delete;
    CModelInfoLibrary& operator=(const CModelInfoLibrary&) = delete;
    ~CModelInfoLibrary();

    /// The library or one of its exports is missing.
    bool IsLoadFailed() const { return loadFailed_; }

    /// Empty for what the table does not have; nothing when the library reports an error.
    std::optional<std::string> QuerySystemModelName(const std::string& model) const;
    std::optional<std::string> QueryPrinterDriverName(const std::string& model, const std::string& itemKey) const;

private:
    template <typename Function, typename... Arguments>
    std::optional<std::string> Query(const char* name, Arguments... arguments) const;

    Library library_;
    bool loadFailed_;
};

CModelInfoLibrary& GetModelInfo();
void ReleaseModelInfoLibrary();

}  // namespace kw
