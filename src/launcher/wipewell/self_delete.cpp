#include "launcher/wipewell/self_delete.h"

#include <windows.h>

#include <shellapi.h>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"

namespace kw {
namespace {

/// The command interpreter reads the OEM code page, and takes a single "%" for the start of a variable.
std::string BatchWord(const std::string& path) {
    std::string word = Quote(ReplaceAll(path, "%", "%%"));
    CharToOemBuffA(word.c_str(), word.data(), static_cast<DWORD>(word.size()));
    return word;
}

/// The batch file's path reaches the interpreter on its command line, where "%" cannot be escaped. But there "%NAME%"
/// stays as it is when no such variable exists.
void ForgetVariablesNamedIn(const std::string& path) {
    for (const std::string& name : SplitExactly(path, '%')) SetEnvironmentVariableA(name.c_str(), nullptr);
}

}  // namespace

std::string SelfDeleteScript(const std::string& program, const std::string& batch) {
    const std::string lines[] = {
        "@echo off",
        ":one_more",
        "del " + BatchWord(program),
        "if exist " + BatchWord(program) + " goto one_more:",
        "del " + BatchWord(batch),
    };
    return Join(lines, "\r\n") + "\r\n";
}

void WriteSelfDeleteBatch() {
    const std::string program = ProgramPath();
    const std::string batch = WithoutExtension(program) + ".bat";
    // A copy from a CD is read-only. "del" would refuse it for ever, and on Windows 9x it has no switch to force it.
    if (!SetFileAttributesA(program.c_str(), FILE_ATTRIBUTE_NORMAL)) return;
    if (!WriteFileBytes(batch, SelfDeleteScript(program, batch))) return;
    ForgetVariablesNamedIn(batch);
    ShellExecuteA(nullptr, "open", batch.c_str(), nullptr, FolderOf(program).c_str(), SW_HIDE);
}

}  // namespace kw
