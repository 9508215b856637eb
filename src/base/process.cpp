#include "base/process.h"

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/system.h"
#include "base/text.h"

namespace kw {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

/// The number of backslashes in a row at `position`.
size_t CountBackslashes(std::string_view text, size_t position) {
    return std::min(text.find_first_not_of('\\', position), text.size()) - position;
}

/// Takes the word at `position` and moves behind it.
std::string TakeWord(std::string_view text, size_t& position) {
    std::string word;
    bool quoted = false;
    while (position < text.size() && (quoted || !IsBlank(text[position]))) {
        if (const size_t backslashes = CountBackslashes(text, position)) {
            position += backslashes;
            // Backslashes are plain text, except in front of a quote: there a pair gives one and an odd one escapes.
            const bool beforeQuote = text.substr(position).starts_with('"');
            word.append(beforeQuote ? backslashes / 2 : backslashes, '\\');
            if (beforeQuote && backslashes % 2 != 0) word += text[position++];
        } else if (text[position] == '"') {
            quoted = !quoted;
            ++position;
        } else {
            const size_t length = CharLength(text, position);
            word += text.substr(position, length);
            position += length;
        }
    }
    return word;
}

/// Windows 9x has no cmd.exe and starts a batch file by itself.
bool NeedsCommandShell(const std::string& path) {
    using enum WindowsRelease;
    const std::string extension = ToUpper(ExtensionOf(path));
    if (extension != ".BAT" && extension != ".CMD") return false;
    const WindowsRelease release = QueryWindowsVersion().release;
    return release != Win95 && release != Win98 && release != Me && IsFile(path);
}

std::string CommandLineOf(const std::string& path, std::string_view arguments) {
    const bool needsBlank = !arguments.empty() && !IsBlank(arguments.front());
    return Quote(path).append(needsBlank ? " " : "").append(arguments);
}

}  // namespace

KernelHandle StartProcess(std::string_view program, std::string_view arguments, const std::string& folder) {
    std::string path = Unquote(program);
    std::string commandLine = CommandLineOf(path, arguments);
    if (NeedsCommandShell(path)) {
        // Windows NT would only put "cmd /c " in front, and cmd drops the first and the last quote of its command,
        // which tears a quoted path from a quoted argument. So it gets a pair of its own to drop.
        const std::string command = Quote(CommandLineOf(AbsolutePath(path), arguments));
        path = SystemFolder() + "cmd.exe";
        commandLine = "cmd.exe /c " + command;
    }

    STARTUPINFOA startup{sizeof startup};
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        return {};
    }
    CloseHandle(process.hThread);
    return KernelHandle(process.hProcess);
}

std::string ArgumentText(std::string_view commandLine) {
    size_t end = 0;
    for (bool quoted = false; end < commandLine.size() && (quoted || !IsBlank(commandLine[end])); ++end) {
        if (commandLine[end] == '"') quoted = !quoted;
    }
    return TrimLeft(commandLine.substr(end));
}

std::vector<std::string> SplitArguments(std::string_view arguments) {
    std::vector<std::string> words;
    for (size_t position = 0; position < arguments.size();) {
        if (IsBlank(arguments[position])) {
            ++position;
        } else {
            words.push_back(TakeWord(arguments, position));
        }
    }
    return words;
}

std::string QuoteArgument(std::string_view word) {
    std::string escaped;
    size_t backslashes = 0;
    for (size_t i = 0; i < word.size(); i += CharLength(word, i)) {
        if (word[i] == '"') escaped.append(backslashes + 1, '\\');
        backslashes = word[i] == '\\' ? backslashes + 1 : 0;
        escaped += word.substr(i, CharLength(word, i));
    }
    return Quote(escaped.append(backslashes, '\\'));
}

std::vector<std::string> ProgramArguments() {
    return SplitArguments(ArgumentText(GetCommandLineA()));
}

}  // namespace kw
