#include "bulk_shared_strings.h"

#include "bulk_input_error.h"
#include "bulk_part_xml.h"

namespace kelvarin::bulk {

// A string item is its <t> texts, of runs too, but not those of its
// phonetic guides (<rPh>), which Excel does not show in the cell.
void SharedStrings::Read(ZipArchive& archive, const std::string& part, uint64_t mostBytes)
{
    PartXml xml(archive, part);
    int phoneticDepth = 0;
    bool inText = false;
    for (auto token = xml.Next(); token != QXmlStreamReader::EndDocument; token = xml.Next()) {
        if (token == QXmlStreamReader::StartElement) {
            if (xml.Is(QLatin1String("rPh")))
                ++phoneticDepth;
            inText = xml.Is(QLatin1String("t")) && phoneticDepth == 0;
        } else if (token == QXmlStreamReader::EndElement) {
            inText = false;
            if (xml.Is(QLatin1String("rPh")))
                --phoneticDepth;
            else if (xml.Is(QLatin1String("si")))
                ends_.push_back(text_.size());
        } else if (token == QXmlStreamReader::Characters && inText) {
            text_.append(xml.Reader().text().toUtf8().toStdString());
        } else {
            continue;
        }
        if (text_.size() + ends_.size() * sizeof(uint64_t) > mostBytes)
            throw BulkInputError(
                "工作簿的共享字符串太多，无法读取。",
                "the shared strings pass " + std::to_string(mostBytes >> 20) + " MB");
    }
}

}  // namespace kelvarin::bulk
