#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The zip container of an .xlsx workbook, read with libzip: its parts
// streamed in blocks, never inflated whole, and what they inflate to
// counted against a cap, so that a zip bomb is refused before it costs
// more than the cap's worth of time.
namespace kelvarin::bulk {

class ZipArchive;

// One part being read.
class ZipPart final {
public:
    ~ZipPart();
    ZipPart(ZipPart&&) noexcept;
    ZipPart& operator=(ZipPart&&) = delete;
    ZipPart(const ZipPart&) = delete;
    ZipPart& operator=(const ZipPart&) = delete;

    // The next block of the inflated part; empty at its end. Throws
    // BulkInputError for damaged data and past the archive's cap.
    std::string_view NextBlock();

private:
    friend class ZipArchive;
    ZipPart(ZipArchive& archive, std::string name, void* file);

    ZipArchive& archive_;
    std::string name_;
    void* file_;  // zip_file_t
    std::vector<char> block_;
};

class ZipArchive final {
public:
    // Over bytes that the caller keeps while the archive is used. Throws
    // BulkInputError when they are no zip archive or a damaged one.
    static std::unique_ptr<ZipArchive> FromBytes(std::string_view bytes,
                                                 uint64_t mostInflatedBytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Part names compare without case, as the package format has them.
    bool Has(const std::string& name) const;
    // Throws BulkInputError for a missing part, an encrypted one, or one
    // that says it inflates past what is left of the cap.
    ZipPart Open(const std::string& name);

private:
    friend class ZipPart;
    ZipArchive(void* archive, uint64_t mostInflatedBytes);
    void Count(std::size_t inflated);

    void* archive_;  // zip_t
    uint64_t mostInflatedBytes_;
    uint64_t inflated_ = 0;
};

}  // namespace kelvarin::bulk
