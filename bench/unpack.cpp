// bench_runner ARCHIVE FOLDER
//
// The runner's extraction job alone, under its progress dialog. The build appends the unzip library to it.

#include <windows.h>

#include "base/process.h"
#include "packrunner/extraction.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::vector<std::string> words = kw::ProgramArguments();
    if (words.size() != 2) return 2;
    return kw::ExtractPackage(words[0], words[1], "Unpacking") ? 0 : 1;
}
