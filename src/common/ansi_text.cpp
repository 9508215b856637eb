#include "common/ansi_text.h"

#include "base/file.h"
#include "base/text.h"
#include "common/error_record.h"

namespace kw {

bool RequireAnsiText(const std::string& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes || IsAnsiFileText(*bytes)) return true;
    GetErrorRecord().SetError(Error::FileEncoding, path);
    return false;
}

}  // namespace kw
