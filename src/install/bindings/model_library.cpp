#include "install/bindings/model_library.h"

#include "base/singleton.h"
#include "base/text.h"
#include "common/app_context.h"

namespace kw {

CModelInfoLibrary::CModelInfoLibrary()
    : library_(GetAppContext().GetProgramFolder() + kModelLibraryFile),
      loadFailed_(!library_.HasExports({"loadPrinterModelInfo", "getSystemModelName", "getPrinterDriverName",
                                        "getComponentName", "clearPrinterModelInfo", "getStatusCode",
                                        "dispPrinterModelInfo"})) {
    if (loadFailed_) return;
    const std::string table = GetAppContext().GetProgramFolder() + kModelTableFile;
    library_.Find<decltype(&loadPrinterModelInfo)>("loadPrinterModelInfo")(table.c_str());
}

CModelInfoLibrary::~CModelInfoLibrary() {
    if (!loadFailed_) library_.Find<decltype(&clearPrinterModelInfo)>("clearPrinterModelInfo")();
}

template <typename Function, typename... Arguments>
std::optional<std::string> CModelInfoLibrary::Query(const char* name, Arguments... arguments) const {
    if (loadFailed_) return {};
    std::string answer(kModelTextSize, '\0');
    library_.Find<Function>(name)(arguments..., answer.data());
    if (library_.Find<decltype(&getStatusCode)>("getStatusCode")() != 0) return {};
    return FieldText(answer);
}

std::optional<std::string> CModelInfoLibrary::QuerySystemModelName(const std::string& model) const {
    return Query<decltype(&getSystemModelName)>("getSystemModelName", model.c_str());
}

std::optional<std::string> CModelInfoLibrary::QueryPrinterDriverName(const std::string& model,
                                                                     const std::string& itemKey) const {
    return Query<decltype(&getPrinterDriverName)>("getPrinterDriverName", model.c_str(), itemKey.c_str());
}

CModelInfoLibrary& GetModelInfo() {
    return Singleton<CModelInfoLibrary>::Get();
}

void ReleaseModelInfoLibrary() {
    Singleton<CModelInfoLibrary>::Release();
}

}  // namespace kw
