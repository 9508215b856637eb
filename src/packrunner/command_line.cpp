#include "packrunner/command_line.h"

#include "base/text.h"

namespace kw {

QZInstCommandLine ParseCommandLine(std::span<const std::string> arguments) {
    QZInstCommandLine commandLine;
    for (const std::string& argument : arguments) {
        if (argument.starts_with('-') || argument.starts_with('/')) {
            commandLine.newInstallMode |= StartsWithNoCase(argument.substr(1), "n");
        } else if (commandLine.infoFilePath.empty()) {
            commandLine.infoFilePath = argument;
        }
    }
    return commandLine;
}

}  // namespace kw
