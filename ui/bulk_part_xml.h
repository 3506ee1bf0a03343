#pragma once

#include "bulk_zip_archive.h"

#include <QXmlStreamReader>

#include <string>

// A workbook part's XML read as it inflates: QXmlStreamReader takes the
// blocks one at a time, so that a sheet of millions of rows never sits in
// memory whole.
namespace kelvarin::bulk {

class PartXml final {
public:
    PartXml(ZipArchive& archive, const std::string& name);

    // The next token; EndDocument at the end. Throws BulkInputError for
    // XML that is not well-formed, or a damaged part.
    QXmlStreamReader::TokenType Next();

    // For the current token.
    const QXmlStreamReader& Reader() const { return reader_; }
    // The text of an element from its start to its end, children's included.
    QString ElementText();
    // The local name of the current element is `name`.
    bool Is(QLatin1String name) const { return reader_.name() == name; }
    // The value of the attribute with this local name, whatever its namespace.
    QStringView Attribute(QLatin1String localName) const;

private:
    void Feed();
    [[noreturn]] void ThrowMalformed() const;

    ZipPart part_;
    std::string name_;
    QXmlStreamReader reader_;
    bool ended_ = false;
};

}  // namespace kelvarin::bulk
