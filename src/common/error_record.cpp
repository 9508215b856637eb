#include "common/error_record.h"

#include <iterator>

#include "base/singleton.h"
#include "base/text.h"
#include "common/string_table.h"

namespace kw {
namespace {

constexpr unsigned kFirstErrorText = 2000;

constexpr const char* kErrorNames[] = {
    "IDS_ERR_PARAM_DISPLAY",
    "IDS_ERR_PARAM_FILE",
    "IDS_ERR_PARAM_SWITCH",
    "IDS_ERR_FILE_LOAD",
    "IDS_ERR_NOCOMPONENT",
    "IDS_ERR_NOKIND",
    "IDS_ERR_NONAME",
    "IDS_ERR_SUPPORTOS",
    "IDS_ERR_SETUP",
    "IDS_ERR_PORT",
    "IDS_ERR_EXECUTE",
    "IDS_ERR_VGA",
    "IDS_ERR_OS",
    "IDS_ERR_ENV",
    "IDS_ERR_SOURCEPATH",
    "IDS_ERR_MUSTKEY",
    "IDS_ERR_PROCCHECK",
    "IDS_ERR_DELETEPORT",
    "IDS_ERR_USINGPORT",
    "IDS_ERR_REBOOT",
    "IDS_ERR_NO_USERTABLE_CSV",
    "IDS_ERR_UNAVAILABLE_VALUE",
    "IDS_ERR_FILE_ENCODING",
};
static_assert(std::size(kErrorNames) == static_cast<size_t>(Error::FileEncoding) + 1);

unsigned TextNumberOf(Error error) {
    // Added after the texts that follow the others, so the next free number.
    constexpr unsigned kFileEncodingText = 2023;
    return error == Error::FileEncoding ? kFileEncodingText : kFirstErrorText + static_cast<unsigned>(error);
}

}  // namespace

void CErrorRecord::SetError(Error error, std::string_view parameter, TextSource source) {
    const auto number = static_cast<unsigned>(error);
    const char* name = source == TextSource::LanguageFile ? kErrorNames[number] : "";
    error_ = error;
    message_ = Substitute(GetResString({TextNumberOf(error), name}), parameter);
}

void CErrorRecord::SetErrorDetail(int place, int code) {
    detail_ = Format("%d#%d", place, code);
}

CErrorRecord& GetErrorRecord() {
    return Singleton<CErrorRecord>::Get();
}

void ReleaseErrorRecord() {
    Singleton<CErrorRecord>::Release();
}

}  // namespace kw
