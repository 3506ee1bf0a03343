/*
 * Opens an in-memory zip through libzip and hands out parts that inflate into their own 256 KB
 * buffer one block at a time. Every block's size is added to a total on the owning archive and
 * checked against a cap. Open refuses a part early when its stated size exceeds what is left of
 * the cap, and Count catches output that runs past it anyway. Failures become BulkInputError, with
 * open errors split into not-a-zip, cannot-open and damaged. A part keeps a reference to its
 * archive, so the archive must outlive every part it opened.
 */
#include "bulk_zip_archive.h"

#include "bulk_input_error.h"

#include <zip.h>

namespace kelvarin::bulk {
namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;

zip_t* Zip(void* archive)
{
    return static_cast<zip_t*>(archive);
}

std::string ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void ThrowDamaged(const std::string& detail)
{
    throw BulkInputError("文件已损坏，无法读取。", "damaged workbook: " + detail);
}

// A file that begins as a zip archive but has no directory at its end was
// cut short: damaged, not something else.
bool StartsLikeZip(std::string_view head)
{
    // A head shorter than four bytes gives a shorter view, which never equals the signature.
    return head.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

[[noreturn]] void ThrowOpenFailure(int code, std::string_view head)
{
    // A zip signature with ZIP_ER_NOZIP falls through to the damaged message.
    if (code == ZIP_ER_NOZIP && !StartsLikeZip(head))
        throw BulkInputError("这不是.xlsx工作簿：文件不是zip格式。", "not a zip archive");
    if (code == ZIP_ER_OPEN || code == ZIP_ER_NOENT || code == ZIP_ER_READ)
        throw BulkInputError("无法打开文件。", "cannot open: " + ErrorText(code));
    ThrowDamaged(ErrorText(code));
}

std::string Megabytes(uint64_t bytes)
{
    // The shift truncates whole megabytes: 1.5 MB reads as "1 MB".
    return std::to_string(bytes >> 20).append(" MB");
}

[[noreturn]] void ThrowTooLarge(uint64_t most)
{
    throw BulkInputError(std::string("文件解压后超过")
                             .append(Megabytes(most))
                             .append("，可能是恶意构造的压缩文件，已拒绝读取。"),
                         "the parts inflate to more than " + Megabytes(most));
}

}  // namespace

ZipPart::ZipPart(ZipArchive& archive, std::string name, void* file)
    : archive_(archive), name_(std::move(name)), file_(file), block_(kBlockBytes)
{
}

ZipPart::ZipPart(ZipPart&& other) noexcept
    : archive_(other.archive_),
      name_(std::move(other.name_)),
      file_(other.file_),
      block_(std::move(other.block_))
{
    // The moved-from part must not close the file the new part now holds.
    other.file_ = nullptr;
}

ZipPart::~ZipPart()
{
    if (file_ != nullptr)
        zip_fclose(static_cast<zip_file_t*>(file_));
}

std::string_view ZipPart::NextBlock()
{
    auto* const file = static_cast<zip_file_t*>(file_);
    // zip_fread returns 0 at the part's end, which yields the empty view NextBlock promises.
    const zip_int64_t read = zip_fread(file, block_.data(), block_.size());
    if (read < 0)
        ThrowDamaged(name_ + ": " + zip_error_strerror(zip_file_get_error(file)));
    // Counted before the block is returned, so the block that crosses the cap throws rather than
    // reaching the caller.
    archive_.Count(static_cast<std::size_t>(read));
    return {block_.data(), static_cast<std::size_t>(read)};
}

ZipArchive::ZipArchive(void* archive, uint64_t mostInflatedBytes)
    : archive_(archive), mostInflatedBytes_(mostInflatedBytes)
{
}

ZipArchive::~ZipArchive()
{
    // Discarding rather than closing writes nothing back.
    zip_discard(Zip(archive_));
}

std::unique_ptr<ZipArchive> ZipArchive::FromBytes(std::string_view bytes,
                                                  uint64_t mostInflatedBytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 libzip never frees the bytes, which is why the caller must keep them alive.
    zip_source_t* const source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr)
        ThrowOpenFailure(zip_error_code_zip(&error), bytes);
    // Without libzip's extra consistency checks, which refuse the zip64
    // records some writers add: damage shows in the data's checksums.
    zip_t* const archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        // The source is freed here only because a failed open leaves it unowned; a successful open
        // takes it over.
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        ThrowOpenFailure(code, bytes);
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive, mostInflatedBytes));
}

bool ZipArchive::Has(const std::string& name) const
{
    return zip_name_locate(Zip(archive_), name.c_str(), ZIP_FL_NOCASE) >= 0;
}

ZipPart ZipArchive::Open(const std::string& name)
{
    const zip_int64_t index = zip_name_locate(Zip(archive_), name.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        ThrowDamaged("no part " + name);
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_stat_index(Zip(archive_), static_cast<zip_uint64_t>(index), 0, &status) != 0)
        ThrowDamaged(name + ": " + zip_strerror(Zip(archive_)));
    if ((status.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && status.encryption_method != ZIP_EM_NONE)
        throw BulkInputError("文件已加密，请先在Excel中取消密码再打开。",
                             "an encrypted part: " + name);
    // Compared against the remainder, not the whole cap: with a 100 MB cap and 60 MB already read,
    // a part stating 50 MB is refused.
    if ((status.valid & ZIP_STAT_SIZE) != 0 && status.size > mostInflatedBytes_ - inflated_)
        ThrowTooLarge(mostInflatedBytes_);
    zip_file_t* const file = zip_fopen_index(Zip(archive_), static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr)
        ThrowDamaged(name + ": " + zip_strerror(Zip(archive_)));
    return ZipPart(*this, name, file);
}

void ZipArchive::Count(std::size_t inflated)
{
    inflated_ += inflated;
    // The total spans all parts of the archive, so two 60 MB parts under a 100 MB cap fail partway
    // through the second.
    if (inflated_ > mostInflatedBytes_)
        ThrowTooLarge(mostInflatedBytes_);
}

}  // namespace kelvarin::bulk
