/*
 * Pulls XML tokens from one zip part and inflates more of it only when the reader runs out of
 * data. Next answers a premature end by feeding the next block. ElementText and Attribute work
 * through Next and the reader's current token. Any other XML error, or a premature end after the
 * part has run out, throws the damaged-workbook error.
 */
#include "bulk_part_xml.h"

#include "bulk_input_error.h"

namespace kelvarin::bulk {

PartXml::PartXml(ZipArchive& archive, const std::string& name)
    : part_(archive.Open(name)), name_(name)
{
    // Namespaces are matched by local name: the strict and the transitional
    // forms of the format use different ones for the same elements.
    reader_.setNamespaceProcessing(true);
}

QXmlStreamReader::TokenType PartXml::Next()
{
    while (true) {
        const QXmlStreamReader::TokenType token = reader_.readNext();
        if (token != QXmlStreamReader::Invalid)
            return token;
        // Running out of data partway through is the normal case while the part inflates; once the
        // part has ended, the same error means the XML itself is cut short.
        if (reader_.error() != QXmlStreamReader::PrematureEndOfDocumentError || ended_)
            ThrowMalformed();
        Feed();
    }
}

QString PartXml::ElementText()
{
    QString text;
    // Depth starts at 1 for the element already opened, so the loop stops at that element's own
    // end tag, past any nested children.
    for (int depth = 1; depth > 0;) {
        switch (Next()) {
            case QXmlStreamReader::StartElement: ++depth; break;
            case QXmlStreamReader::EndElement: --depth; break;
            case QXmlStreamReader::Characters: text.append(reader_.text()); break;
            case QXmlStreamReader::EndDocument: ThrowMalformed();
            default: break;
        }
    }
    return text;
}

QStringView PartXml::Attribute(QLatin1String localName) const
{
    for (const QXmlStreamAttribute& attribute : reader_.attributes())
        if (attribute.name() == localName)
            return attribute.value();
    return {};
}

void PartXml::Feed()
{
    const std::string_view block = part_.NextBlock();
    // An empty block marks the end of the part; the reader gets no more data, so its next
    // premature end throws.
    if (block.empty()) {
        ended_ = true;
        return;
    }
    reader_.addData(QByteArray(block.data(), static_cast<qsizetype>(block.size())));
}

void PartXml::ThrowMalformed() const
{
    throw BulkInputError("文件已损坏，无法读取。",
                         "damaged workbook: " + name_ + ": " + reader_.errorString().toStdString());
}

}  // namespace kelvarin::bulk
