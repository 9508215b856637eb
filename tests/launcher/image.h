#pragma once

#include <algorithm>
#include <string>

#include "base/file.h"
#include "base/path.h"
#include "support/system.h"

namespace kw::test {

inline Strings NamesIn(const std::string& folder) {
    Strings names;
    for (const FolderEntry& entry : ListFolder(folder).value_or(std::vector<FolderEntry>()))
        names.push_back(entry.name);
    std::ranges::sort(names);
    return names;
}

inline void CopyBuilt(const std::string& built, const std::string& to) {
    REQUIRE(CopyFileA(BuildPath(built).c_str(), to.c_str(), FALSE));
}

/// An install image with the recording wizard in it, and beside it a file that must survive its removal.
struct Image {
    explicit Image(const std::string& parentName = "100% ソ") : parent(NewFolder() + parentName + "\\") {
        PutFile(parent + "neighbour.txt", "");
        CopyTree(BuildPath("stage\\image\\KITWRT\\RES"), folder + "KITWRT\\RES");
        CopyBuilt("stage\\image\\QZSetup.exe", launcher);
        CopyBuilt("stage\\image\\KITWRT\\Wipewell.exe", tool);
        CopyBuilt("tests\\launcher\\recording_wizard.exe", wizard);
    }

    /// The image is gone, and so are the tool's copy and its batch file.
    void CheckRemoved() const {
        const Strings rest{"neighbour.txt"};
        CHECK_MESSAGE(WaitUntil([&] { return NamesIn(parent) == rest; }), NamesIn(parent));
    }

    /// Holds once the program that might have started the tool has ended: from then on, either the tool's copy is
    /// there or the image is not.
    void CheckKept() const {
        CHECK(NamesIn(parent) == Strings{"image 能", "neighbour.txt"});
        CHECK(IsFile(tool));
    }

    std::string parent;
    std::string folder = parent + "image 能\\";
    std::string launcher = folder + "QZSetup.exe";
    std::string wizard = folder + "KITWRT\\KWQZ.exe";
    std::string tool = folder + "KITWRT\\Wipewell.exe";
};

}  // namespace kw::test
