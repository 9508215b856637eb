#include "standins/unzip/extract.h"

#include <new>

#include "base/file.h"
#include "base/path.h"
#include "standins/unzip/archive_reader.h"

namespace kw::zip {
namespace {

KernelHandle CreateTarget(const std::string& path, DWORD attributes) {
    const auto create = [&] {
        return KernelHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_ARCHIVE | attributes, nullptr));
    };
    KernelHandle file = create();
    // An old file is removed, not opened, because it may be read-only or hidden.
    if (!file && IsFile(path) && RemoveEntry(path)) file = create();
    return file;
}

void RestoreTime(HANDLE file, const EntryFields& fields) {
    FILETIME local;
    FILETIME lastWrite;
    if (DosDateTimeToFileTime(fields.date, fields.time, &local) && LocalFileTimeToFileTime(&local, &lastWrite)) {
        SetFileTime(file, nullptr, nullptr, &lastWrite);
    }
}

void ExtractFile(ArchiveReader& reader, const ArchiveEntry& entry, const std::string& path) {
    KernelHandle file = CreateTarget(path, entry.header.attributes & kKeptAttributes);
    Require(static_cast<bool>(file), UnzipResult::CannotWrite);
    try {
        reader.ReadContents(
            entry, [&](std::string_view bytes) { Require(WriteBytes(file.Get(), bytes), UnzipResult::CannotWrite); });
    } catch (...) {
        file.Reset();
        RemoveEntry(path);
        throw;
    }
    RestoreTime(file.Get(), entry.header.fields);
}

}  // namespace

UnzipResult ExtractArchive(const std::string& archive, const std::string& folder,
                           const std::function<void(const std::string&)>& onEntry) {
    try {
        FileSource source(archive);
        ArchiveReader reader(source);
        std::string lastFolder;
        for (const ArchiveEntry& entry : reader.ReadDirectory()) {
            const std::string path = JoinPath(folder, entry.path);
            onEntry(path);
            if (FolderOf(path) != lastFolder) {
                lastFolder = FolderOf(path);
                Require(CreateFolders(lastFolder), UnzipResult::CannotWrite);
            }
            if (!entry.IsFolder()) ExtractFile(reader, entry, path);
        }
        return UnzipResult::Done;
    } catch (const ReadError& error) {
        return error.result;
    } catch (const std::bad_alloc&) {
        return UnzipResult::OutOfMemory;
    }
}

}  // namespace kw::zip
