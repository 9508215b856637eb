#pragma once

#include <windows.h>

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/file.h"
#include "standins/zip/format.h"
#include "standins/zip/zip_api.h"

namespace kw::zip {

struct WriteError {
    ZipResult result;
};

/// Whether deflate would gain nothing on these bytes: no run of 4 bytes comes back, which a match needs, and every
/// byte is about as common as any other, so that shorter codes would not pay for their table. So are the contents of
/// archives and pictures, which deflate takes as long for as for any other data.
bool LooksIncompressible(std::string_view bytes);

/// Streams entries into an empty file. Every failure throws `WriteError`, after which the file is of no use.
class ArchiveWriter {
public:
    explicit ArchiveWriter(HANDLE file, uint32_t largestArchive = kLargestSize);
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;
    ~ArchiveWriter();

    /// A name has forward slashes, and that of a folder ends in one.
    void AddFolder(const std::string& name, const FolderEntry& entry);
    void AddFile(const std::string& name, const FolderEntry& entry, const std::string& path);
    /// Writes the directory.
    void Finish();

private:
    DirectoryHeader BeginEntry(const std::string& name, const FolderEntry& entry);
    void EndEntry(const std::string& name, const DirectoryHeader& header);
    void PackSmallFile(std::string_view bytes, EntryFields& fields);
    void PackLargeFile(HANDLE source, std::string_view firstChunk, EntryFields& fields);
    std::string_view ReadChunk(HANDLE source);
    void Deflate(std::string_view bytes, bool last, const std::function<void(std::string_view)>& sink);
    void SetLevel(int level, const std::function<void(std::string_view)>& sink);

    uint32_t Position() const { return flushed_ + static_cast<uint32_t>(pending_.size()); }
    void Write(std::string_view bytes);
    void Overwrite(uint32_t position, std::string_view bytes);
    void Flush();

    HANDLE file_;
    uint32_t largestArchive_;
    uint32_t flushed_ = 0;
    std::string pending_;
    std::string directory_;
    uint16_t entries_ = 0;
    z_stream deflater_{};
    int level_;
    std::string input_;
    std::string output_;
};

}  // namespace kw::zip
