/*
 * Finds the parts of an .xlsx package that hold its sheets and shared strings. WorkbookPart
 * follows the root relationships to the workbook part, and RelationshipsOf reads a part's
 * relationships with their targets resolved to part names. ReadWorkbookLayout matches each sheet
 * element's id against the workbook's relationships. ResolvePartName turns a relationship target
 * into a name inside the zip.
 */
#include "bulk_xlsx_workbook.h"

#include "bulk_input_error.h"
#include "bulk_part_xml.h"

#include <map>

namespace kelvarin::bulk {
namespace {

const std::string kRootRelationships = "_rels/.rels";
const std::string kDefaultWorkbook = "xl/workbook.xml";

struct Relationship {
    std::string type;
    std::string target;
};

// The relationships of `part` by id; none when it has no relationships part.
std::map<std::string, Relationship> RelationshipsOf(ZipArchive& archive, const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    // Example: the relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels", and
    // those of the package itself, named by the empty string, are in "_rels/.rels".
    const std::string name = part.empty() ? kRootRelationships : folder + "_rels/" + file + ".rels";
    std::map<std::string, Relationship> relationships;
    if (!archive.Has(name))
        return relationships;
    PartXml xml(archive, name);
    for (auto token = xml.Next(); token != QXmlStreamReader::EndDocument; token = xml.Next()) {
        if (token != QXmlStreamReader::StartElement || !xml.Is(QLatin1String("Relationship")))
            continue;
        // When an Id repeats, the last one read is kept. Targets are resolved against the part
        // that owns these relationships.
        relationships[xml.Attribute(QLatin1String("Id")).toString().toStdString()] = {
            xml.Attribute(QLatin1String("Type")).toString().toStdString(),
            ResolvePartName(part, xml.Attribute(QLatin1String("Target")).toString().toStdString())};
    }
    return relationships;
}

bool EndsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string WorkbookPart(ZipArchive& archive)
{
    // The map is walked in order of id, so when several officeDocument relationships exist, the
    // one with the smallest id wins. When there are none, the usual location is tried.
    for (const auto& [id, relationship] : RelationshipsOf(archive, ""))
        if (EndsWith(relationship.type, "/officeDocument"))
            return relationship.target;
    return kDefaultWorkbook;
}

}  // namespace

std::string ResolvePartName(const std::string& source, const std::string& target)
{
    std::string path;
    // A relative target starts from the source's folder. A target beginning with '/' starts from
    // the root, and its empty first segment is dropped below.
    if (target.empty() || target.front() != '/') {
        const std::size_t slash = source.rfind('/');
        path = slash == std::string::npos ? "" : source.substr(0, slash + 1);
    }
    path += target;
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The <= lets the last segment, or an empty path, be visited once. Example: source
    // "xl/worksheets/sheet1.xml" and target "../drawings/d1.xml" give "xl/drawings/d1.xml".
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." above the root is dropped, so a name never climbs out of the package.
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string name;
    for (const std::string& segment : segments)
        name.append(name.empty() ? "" : "/").append(segment);
    return name;
}

WorkbookLayout ReadWorkbookLayout(ZipArchive& archive)
{
    const std::string workbook = WorkbookPart(archive);
    if (!archive.Has(workbook))
        throw BulkInputError("这不是.xlsx工作簿：其中没有工作簿部分。",
                             "no workbook part " + workbook);
    const std::map<std::string, Relationship> relationships = RelationshipsOf(archive, workbook);
    WorkbookLayout layout;
    // If the workbook names more than one shared-strings part, the last in id order is kept.
    for (const auto& [id, relationship] : relationships)
        if (EndsWith(relationship.type, "/sharedStrings"))
            layout.sharedStrings = relationship.target;
    PartXml xml(archive, workbook);
    for (auto token = xml.Next(); token != QXmlStreamReader::EndDocument; token = xml.Next()) {
        if (token != QXmlStreamReader::StartElement || !xml.Is(QLatin1String("sheet")))
            continue;
        const auto found =
            relationships.find(xml.Attribute(QLatin1String("id")).toString().toStdString());
        // Only worksheet relationships are taken; other sheets and unknown ids are skipped without
        // error.
        if (found == relationships.end() || !EndsWith(found->second.type, "/worksheet"))
            continue;  // a chart sheet or a dangling id: no cells to read
        // Sheets keep the order of the workbook's sheet elements.
        layout.sheets.push_back(
            {xml.Attribute(QLatin1String("name")).toString().toStdString(), found->second.target});
    }
    if (layout.sheets.empty())
        throw BulkInputError("工作簿中没有工作表。", "the workbook has no sheet");
    return layout;
}

}  // namespace kelvarin::bulk
