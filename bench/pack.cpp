// bench_pack FOLDER ARCHIVE
//
// The builder's archive job alone, under its progress dialog. ZIP32.DLL must lie beside it.

#include <windows.h>

#include "base/process.h"
#include "package/progress_dialog.h"
#include "packbuilder/resource.h"
#include "packbuilder/zip_binding.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::vector<std::string> words = kw::ProgramArguments();
    if (words.size() != 2) return 2;
    bool done = false;
    kw::ProgressDialog progress(IDD_PROGRESS, IDC_PROGRESS_STATUS, nullptr);
    progress.Run([&](kw::JobState& job) { done = !kw::ZipDllArchive(words[1], words[0], job); });
    return done ? 0 : 1;
}
