/*
 * Names a bulk window and reads its numbers from a file or from pasted text. Each reading failure
 * becomes the sentence a box shows, so a caller on a worker thread gets a value back instead of an
 * exception.
 */
#include "bulk_window_source.h"

#include "bulk_input_error.h"
#include "bulk_text_reader.h"

#include <QFileInfo>

#include <new>

namespace kelvarin::bulk {

QString BulkWindowName()
{
    return QStringLiteral("批量查询");
}

QString BulkSource::WindowTitle() const
{
    return IsFile() ? BulkWindowName() + QStringLiteral(" - ") + QFileInfo(path).fileName()
                    : BulkWindowName();
}

ReadOutcome ReadSource(const BulkSource& source, const FileReadOptions& options)
{
    try {
        // The input read is moved into shared ownership, so the outcome can be handed on without
        // copying its cells.
        return std::make_shared<BulkInput>(source.IsFile()
                                               ? ReadBulkFile(source.path, options)
                                               : ReadPastedText(source.pasted, options.limits));
    } catch (const BulkInputError& error) {
        // The error's message is written for the user and is returned as the outcome's QString.
        return QString::fromStdString(error.Message());
    } catch (const std::bad_alloc&) {
        // More rows than this computer's memory holds: what was read is freed.
        return QStringLiteral("号码太多，内存不足以全部读入。请把列表分成几份再查询。");
    }
}

}  // namespace kelvarin::bulk
