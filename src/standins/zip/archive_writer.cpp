#include "standins/zip/archive_writer.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace kw::zip {
namespace {

constexpr size_t kChunkSize = 256 * 1024;
constexpr int kCompressionLevel = 6;
constexpr int kMemoryLevel = 8;

void Require(bool condition, ZipResult otherwise) {
    if (!condition) throw WriteError{otherwise};
}

void SetTime(EntryFields& fields, const FILETIME& lastWrite) {
    constexpr WORD kFirstOfJanuary1980 = 0x21;
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    const bool fits = FileTimeToLocalFileTime(&lastWrite, &local) && FileTimeToDosDateTime(&local, &date, &time);
    fields.date = fits ? date : kFirstOfJanuary1980;
    fields.time = fits ? time : 0;
}

void Count(std::string_view bytes, EntryFields& fields) {
    Require(bytes.size() <= kLargestSize - fields.size, ZipResult::TooLarge);
    const auto size = static_cast<uInt>(bytes.size());
    fields.size += size;
    fields.crc = crc32(fields.crc, reinterpret_cast<const Bytef*>(bytes.data()), size);
}

uint32_t FourBytesAt(const char* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool HasRepeats(std::string_view bytes) {
    // Each slot remembers the last 4 bytes that hashed to it. Repeats come often where deflate gains, so this many
    // slots see enough of them, and stay in the processor's fastest cache.
    constexpr int kSlotBits = 13;
    std::vector<uint32_t> slots(size_t{1} << kSlotBits);
    const size_t allowed = bytes.size() / 256;
    size_t repeats = 0;
    for (size_t position = 0; position + sizeof(uint32_t) <= bytes.size(); ++position) {
        const uint32_t value = FourBytesAt(bytes.data() + position);
        uint32_t& slot = slots[(value * 2654435761u) >> (32 - kSlotBits)];
        if (slot == value && ++repeats > allowed) return true;
        slot = value;
    }
    return false;
}

/// What codes fitted to how often each byte occurs would save, in bytes.
double CodingGain(std::string_view bytes) {
    std::array<size_t, 256> counts{};
    for (const char byte : bytes) ++counts[static_cast<unsigned char>(byte)];
    const double size = static_cast<double>(bytes.size());
    double bits = 0;
    for (const size_t count : counts) {
        if (count) bits -= static_cast<double>(count) * std::log2(static_cast<double>(count) / size);
    }
    return size - bits / 8;
}

void Seek(HANDLE file, uint32_t position) {
    // Without a high half the position would count as signed.
    LONG high = 0;
    Require(SetFilePointer(file, static_cast<LONG>(position), &high, FILE_BEGIN) == position, ZipResult::CannotWrite);
}

}  // namespace

bool LooksIncompressible(std::string_view bytes) {
    // Below this deflate costs little, and a count of bytes tells little.
    constexpr size_t kLeastJudged = 4096;
    // A block of deflate codes needs a table of about that many bytes.
    constexpr double kCodeTableSize = 64;
    if (bytes.size() < kLeastJudged || HasRepeats(bytes)) return false;
    return CodingGain(bytes) < kCodeTableSize + static_cast<double>(bytes.size()) / 256;
}

ArchiveWriter::ArchiveWriter(HANDLE file, uint32_t largestArchive)
    : file_(file),
      largestArchive_(largestArchive),
      level_(kCompressionLevel),
      input_(kChunkSize, '\0'),
      output_(kChunkSize, '\0') {
    // A negative window size asks for deflate data without zlib's own frame.
    Require(
        deflateInit2(&deflater_, kCompressionLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK,
        ZipResult::OutOfMemory);
}

ArchiveWriter::~ArchiveWriter() {
    deflateEnd(&deflater_);
}

void ArchiveWriter::AddFolder(const std::string& name, const FolderEntry& entry) {
    EndEntry(name, BeginEntry(name, entry));
}

void ArchiveWriter::AddFile(const std::string& name, const FolderEntry& entry, const std::string& path) {
    const KernelHandle source = OpenForReading(path);
    Require(static_cast<bool>(source), ZipResult::CannotRead);
    DirectoryHeader header = BeginEntry(name, entry);
    const uint32_t dataStart = Position();

    deflateReset(&deflater_);
    // Right after a reset no block is open, so another level writes nothing.
    SetLevel(kCompressionLevel, [](std::string_view) {});
    const std::string_view chunk = ReadChunk(source.Get());
    if (chunk.size() < kChunkSize) {
        PackSmallFile(chunk, header.fields);
    } else {
        PackLargeFile(source.Get(), chunk, header.fields);
    }

    header.fields.packedSize = Position() - dataStart;
    Overwrite(header.localOffset, BytesOf(LocalHeader{.fields = header.fields}));
    EndEntry(name, header);
}

void ArchiveWriter::Finish() {
    const EndRecord end{.entriesOnDisk = entries_,
                        .entries = entries_,
                        .directorySize = static_cast<uint32_t>(directory_.size()),
                        .directoryOffset = Position()};
    Write(directory_);
    Write(BytesOf(end));
    Flush();
}

DirectoryHeader ArchiveWriter::BeginEntry(const std::string& name, const FolderEntry& entry) {
    Require(entries_ < kMostEntries && name.size() <= UINT16_MAX && entry.size <= kLargestSize, ZipResult::TooLarge);
    DirectoryHeader header;
    header.attributes = entry.attributes & (kKeptAttributes | FILE_ATTRIBUTE_DIRECTORY);
    header.localOffset = Position();
    header.fields.nameLength = static_cast<uint16_t>(name.size());
    SetTime(header.fields, entry.lastWrite);
    Write(BytesOf(LocalHeader{.fields = header.fields}));
    Write(name);
    return header;
}

void ArchiveWriter::EndEntry(const std::string& name, const DirectoryHeader& header) {
    directory_.append(BytesOf(header)).append(name);
    ++entries_;
}

void ArchiveWriter::PackSmallFile(std::string_view bytes, EntryFields& fields) {
    Count(bytes, fields);
    std::string packed;
    if (!LooksIncompressible(bytes)) Deflate(bytes, true, [&](std::string_view piece) { packed += piece; });
    const bool shrinks = !packed.empty() && packed.size() < bytes.size();
    fields.method = shrinks ? kMethodDeflated : kMethodStored;
    Write(shrinks ? packed : bytes);
}

// Always deflated, which is not worth reading the file twice for: a chunk that would not shrink goes into stored
// blocks, which cost 5 bytes in 64 KB, and it is not searched for matches, which would take as long as for any other.
void ArchiveWriter::PackLargeFile(HANDLE source, std::string_view firstChunk, EntryFields& fields) {
    fields.method = kMethodDeflated;
    const auto write = [&](std::string_view piece) { Write(piece); };
    for (std::string_view chunk = firstChunk; !chunk.empty(); chunk = ReadChunk(source)) {
        Count(chunk, fields);
        SetLevel(LooksIncompressible(chunk) ? Z_NO_COMPRESSION : kCompressionLevel, write);
        Deflate(chunk, false, write);
    }
    Deflate({}, true, write);
}

// A read from a file falls short only at its end.
std::string_view ArchiveWriter::ReadChunk(HANDLE source) {
    DWORD read = 0;
    Require(ReadFile(source, input_.data(), kChunkSize, &read, nullptr), ZipResult::CannotRead);
    return {input_.data(), read};
}

void ArchiveWriter::Deflate(std::string_view bytes, bool last, const std::function<void(std::string_view)>& sink) {
    deflater_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    deflater_.avail_in = static_cast<uInt>(bytes.size());
    do {
        deflater_.next_out = reinterpret_cast<Bytef*>(output_.data());
        deflater_.avail_out = kChunkSize;
        deflate(&deflater_, last ? Z_FINISH : Z_NO_FLUSH);
        sink({output_.data(), kChunkSize - deflater_.avail_out});
    } while (deflater_.avail_out == 0);
}

// Another level ends the block of the bytes given so far, which may not fit into the output at once.
void ArchiveWriter::SetLevel(int level, const std::function<void(std::string_view)>& sink) {
    if (level == level_) return;
    int status = Z_OK;
    do {
        deflater_.next_out = reinterpret_cast<Bytef*>(output_.data());
        deflater_.avail_out = kChunkSize;
        status = deflateParams(&deflater_, level, Z_DEFAULT_STRATEGY);
        sink({output_.data(), kChunkSize - deflater_.avail_out});
    } while (status == Z_BUF_ERROR);
    Require(status == Z_OK, ZipResult::OutOfMemory);
    level_ = level;
}

void ArchiveWriter::Write(std::string_view bytes) {
    Require(bytes.size() <= largestArchive_ - Position(), ZipResult::TooLarge);
    pending_ += bytes;
    if (pending_.size() >= kChunkSize) Flush();
}

// What one `Write` was given is either all pending or all in the file.
void ArchiveWriter::Overwrite(uint32_t position, std::string_view bytes) {
    if (position >= flushed_) {
        pending_.replace(position - flushed_, bytes.size(), bytes);
        return;
    }
    Seek(file_, position);
    Require(WriteBytes(file_, bytes), ZipResult::CannotWrite);
    Seek(file_, flushed_);
}

void ArchiveWriter::Flush() {
    Require(WriteBytes(file_, pending_), ZipResult::CannotWrite);
    flushed_ = Position();
    pending_.clear();
}

}  // namespace kw::zip
