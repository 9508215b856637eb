// bench_repeat COUNT PROGRAM
//
// The bare loop: starts the program and awaits its end, COUNT times.

#include <windows.h>

#include "base/process.h"
#include "base/text.h"

int main() {
    const std::vector<std::string> words = kw::ProgramArguments();
    if (words.size() != 2) return 2;
    for (int left = kw::ToInt(words[0]); left > 0; --left) {
        const kw::KernelHandle process = kw::StartProcess(words[1], "");
        if (!process || WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0) return 1;
    }
    return 0;
}
