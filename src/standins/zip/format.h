// The records of a zip archive, without its 64-bit extension. They are little-endian, as Windows is.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace kw::zip {

inline constexpr uint32_t kLocalSignature = 0x04034B50;
inline constexpr uint32_t kDirectorySignature = 0x02014B50;
inline constexpr uint32_t kEndSignature = 0x06054B50;

/// One below the largest value of the field, which stands for "see the 64-bit extension".
inline constexpr uint32_t kLargestSize = 0xFFFFFFFE;
inline constexpr uint16_t kMostEntries = 0xFFFE;

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflated = 8;

inline constexpr uint16_t kFlagEncrypted = 0x0001;
inline constexpr uint16_t kFlagUtf8Name = 0x0800;

/// Version 2.0 of the format. As "made by" its high byte also says that the attributes are those of MS-DOS.
inline constexpr uint16_t kFormatVersion = 20;
inline constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

#pragma pack(push, 1)

/// What both headers of an entry say.
struct EntryFields {
    uint16_t versionNeeded = kFormatVersion;
    uint16_t flags = 0;
    uint16_t method = kMethodStored;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc = 0;
    uint32_t packedSize = 0;
    uint32_t size = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
};

/// Followed by the name, the extra field and the data.
struct LocalHeader {
    uint32_t signature = kLocalSignature;
    EntryFields fields;
};

/// Followed by the name, the extra field and the comment.
struct DirectoryHeader {
    uint32_t signature = kDirectorySignature;
    uint16_t madeBy = kFormatVersion;
    EntryFields fields;
    uint16_t commentLength = 0;
    uint16_t disk = 0;
    uint16_t internalAttributes = 0;
    uint32_t attributes = 0;
    uint32_t localOffset = 0;
};

/// Followed by the archive's comment.
struct EndRecord {
    uint32_t signature = kEndSignature;
    uint16_t disk = 0;
    uint16_t directoryDisk = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t entries = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
    uint16_t commentLength = 0;
};

#pragma pack(pop)

static_assert(sizeof(LocalHeader) == 30 && sizeof(DirectoryHeader) == 46 && sizeof(EndRecord) == 22);

template <typename Record>
std::string_view BytesOf(const Record& record) {
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

}  // namespace kw::zip
