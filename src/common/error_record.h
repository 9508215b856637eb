#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kw {

/// The numbers select the texts 2000 to 2021 of the program's string table, and `FileEncoding` the text 2023.
enum class Error {
    ParamDisplay,
    ParamFile,
    ParamSwitch,
    FileLoad,
    NoComponent,
    NoKind,
    NoName,
    SupportOs,
    Setup,
    Port,
    Execute,
    Vga,
    Os,
    Env,
    SourcePath,
    MustKey,
    ProcCheck,
    DeletePort,
    UsingPort,
    Reboot,
    NoUserTableCsv,
    UnavailableValue,
    FileEncoding,
};

enum class TextSource { LanguageFile, OwnTable };

/// The one error that a run reports; a later one replaces it.
class CErrorRecord {
public:
    /// Composes the message. It is empty when the language file lacks the error's text.
    void SetError(Error error, std::string_view parameter = "", TextSource source = TextSource::LanguageFile);
    /// A why that is none of the numbered errors, such as a refusal that the user was told of. The number stays.
    void SetErrorText(std::string message) { message_ = std::move(message); }
    /// Stores "place#code": a number for the place in the program, and the code that it got there.
    void SetErrorDetail(int place, int code);
    void ClearErrorMessage() { message_.clear(); }

    std::optional<Error> GetErrorNumber() const { return error_; }
    const std::string& GetErrorMessage() const { return message_; }
    const std::string& GetErrorDetail() const { return detail_; }

private:
    std::optional<Error> error_;
    std::string message_;
    std::string detail_;
};

CErrorRecord& GetErrorRecord();
void ReleaseErrorRecord();

}  // namespace kw
