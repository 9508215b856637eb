#include "install/engine/setup_command.h"

#include <vector>

#include "base/file.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/run_process.h"

namespace kw {
namespace {

std::vector<size_t> SwitchPositions(std::string_view arguments) {
    std::vector<size_t> positions;
    bool quoted = false;
    bool wordStart = true;
    for (size_t i = 0; i < arguments.size(); i += CharLength(arguments, i)) {
        const char c = arguments[i];
        if (wordStart && (c == '-' || c == '/')) positions.push_back(i);
        if (c == '"') quoted = !quoted;
        wordStart = !quoted && (c == ' ' || c == '\t');
    }
    return positions;
}

std::string WrapForInnerSetup(std::string arguments, bool skip) {
    const std::vector<size_t> switches = SwitchPositions(arguments);
    if (switches.empty()) return "/z" + Quote(skip ? arguments + " +skip" : arguments);
    for (const size_t position : switches) arguments[position] = '/';
    const std::string inner = arguments.substr(0, switches.front()) + (skip ? "+skip" : "");
    return "/z" + Quote(inner) + " " + arguments.substr(switches.front());
}

// These older setup programs take only "-" switches; a word that begins with "/" is a value of theirs.
std::string InsertSkip(std::string arguments) {
    for (const size_t position : SwitchPositions(arguments)) {
        if (arguments[position] == '-') return arguments.insert(position, "+skip ");
    }
    return arguments + " +skip";
}

}  // namespace

std::string SetupProgramPath(std::string_view command) {
    return MakeFullPath(CommandProgramPart(command), GetAppContext().GetSetupFolder());
}

int ProbeSetupKind(std::string_view command) {
    const std::string program = SetupProgramPath(command);
    const std::string settings = FolderOf(program) + "Setup.ini";
    if (!PathExists(program) || !PathExists(settings)) return kUnknownSetupKind;
    const int version = ToInt(ReadProfileValue(settings, "Startup", "ScriptVer").value_or(""));
    if (version > kPlainSetupKind) return version;
    return PathExists(FolderOf(program) + "_sys1.cab") ? kHandOverSetupKind : kPlainSetupKind;
}

std::string BuildSetupArguments(std::string_view arguments, bool skip, int kind) {
    std::string text(arguments);
    if (text.empty()) return text;
    if (kind > kPlainSetupKind) return WrapForInnerSetup(text, skip);
    return skip ? InsertSkip(text) : text;
}

std::string AppendJSwitch(std::string_view arguments, bool skip) {
    return std::string(arguments) + (skip && !arguments.empty() ? " +J" : "");
}

std::string BuildSetupCommand(std::string_view setup, bool skip) {
    return CommandProgramPart(setup) + " " +
           BuildSetupArguments(Trim(CommandArgumentsPart(setup)), skip, ProbeSetupKind(setup));
}

std::string BuildDriverInstallerCommand(std::string_view setup, bool skip) {
    return CommandProgramPart(setup) + " " + AppendJSwitch(Trim(CommandArgumentsPart(setup)), skip);
}

}  // namespace kw
