#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/unzip/archive_source.h"
#include "standins/zip/format.h"

namespace kw::zip {

struct ArchiveEntry {
    /// As `SafeRelativePath` gives it.
    std::string path;
    DirectoryHeader header;
    /// Where the next entry or the directory begins.
    uint32_t limit = 0;

    bool IsFolder() const;
};

/// Reads an archive that nobody vouches for, and touches no file itself. Every failure throws `ReadError`.
class ArchiveReader {
public:
    using Sink = std::function<void(std::string_view bytes)>;

    explicit ArchiveReader(ArchiveSource& source);
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;
    ~ArchiveReader();

    /// The entries in the order of their data. All have safe names and a method that we can read.
    std::vector<ArchiveEntry> ReadDirectory();
    /// Hands the contents to `sink` piece by piece, never more than the entry declares. They are known to be right
    /// only once this has returned.
    void ReadContents(const ArchiveEntry& entry, const Sink& sink);

private:
    /// True when the deflate data has come to its end.
    bool Inflate(std::string_view packed, const Sink& sink);

    ArchiveSource& source_;
    std::string output_;
    z_stream inflater_{};
};

}  // namespace kw::zip
