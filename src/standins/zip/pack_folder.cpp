#include "standins/zip/pack_folder.h"

#include <new>

#include "base/file.h"
#include "base/path.h"
#include "standins/zip/archive_writer.h"

namespace kw::zip {
namespace {

struct FolderWalk {
    ArchiveWriter writer;
    bool recurse;
    const std::function<void(const std::string&)>& onEntry;

    void Add(const std::string& folder, const std::string& prefix) {
        const auto entries = ListFolder(folder);
        if (!entries) throw WriteError{ZipResult::CannotRead};
        for (const FolderEntry& entry : *entries) {
            if (entry.IsFolder() && !recurse) continue;
            const std::string path = JoinPath(folder, entry.name);
            const std::string name = prefix + entry.name + (entry.IsFolder() ? "/" : "");
            onEntry(name);
            if (entry.IsFolder()) {
                writer.AddFolder(name, entry);
                Add(path, name);
            } else {
                writer.AddFile(name, entry, path);
            }
        }
    }
};

}  // namespace

ZipResult PackFolder(const std::string& folder, bool recurse, const std::string& archive,
                     const std::function<void(const std::string&)>& onEntry) {
    if (IsInsideFolder(archive, folder)) return ZipResult::BadRequest;
    KernelHandle file = OpenForWriting(archive);
    if (!file) return ZipResult::CannotWrite;

    ZipResult failure;
    try {
        FolderWalk walk{ArchiveWriter(file.Get()), recurse, onEntry};
        walk.Add(folder, "");
        walk.writer.Finish();
        return ZipResult::Done;
    } catch (const WriteError& error) {
        failure = error.result;
    } catch (const std::bad_alloc&) {
        failure = ZipResult::OutOfMemory;
    }
    file.Reset();
    RemoveEntry(archive);
    return failure;
}

}  // namespace kw::zip
