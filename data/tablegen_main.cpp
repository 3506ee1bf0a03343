// Lays out the shipped table for the build: checks that data/locations.txt
// is in list order and writes its code page 936 lines, their offsets, the
// table's prefix index and its entries' fields (data/location_fields.tsv) as
// binary files, with an assembler file that embeds them in the program, so
// that start-up neither sorts, indexes nor reads fields.
#include "field_rows.h"
#include "list_collation.h"
#include "location_table.h"
#include "prefix_index.h"
#include "table_file.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using kelvarin::LocationTable;

void CheckListOrder(const std::vector<std::string>& gbkLines, const std::string& source)
{
    const kelvarin::ListCollation collation;
    std::string previous;
    for (std::size_t i = 0; i < gbkLines.size(); ++i) {
        std::string key = collation.SortKey(gbkLines[i]);
        // Equal keys pass, so only a key smaller than the one before it fails. The first line has
        // nothing to compare with.
        if (i > 0 && key < previous)
            throw std::runtime_error(source + ": line " + std::to_string(i + 1) +
                                     " (not counting blank lines) is out of list order;"
                                     " sort the file with kelvarin-tablesort");
        previous = std::move(key);
    }
}

void WriteFile(const std::string& path, const char* data, std::size_t size)
{
    // A file that cannot be opened, or a failed write, also leaves the stream failed, and the
    // flush check then reports it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data, static_cast<std::streamsize>(size));
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

template <typename Item>
void WriteArray(const std::string& path, const Item* items, std::size_t count)
{
    // The items are written as their in-memory bytes, and .incbin embeds those bytes as they are,
    // so the program reads them with the same layout.
    WriteFile(path, reinterpret_cast<const char*>(items), count * sizeof(Item));
}

// A hidden symbol `name`, aligned for its items, labelling `data`.
std::string EmbeddedSymbol(const std::string& name, int alignment, const std::string& data)
{
    // .globl lets other objects in the link resolve the label, .hidden keeps it out of the dynamic
    // symbol table, and .balign places it on its items' alignment.
    return "    .balign " + std::to_string(alignment) + "\n    .globl " + name + "\n    .hidden " +
           name + "\n" + name + ":\n" + data;
}

std::string EmbeddedFile(const std::string& name, const std::string& path, int alignment)
{
    return EmbeddedSymbol(name, alignment, "    .incbin \"" + path + "\"\n");
}

std::string EmbeddedCount(const std::string& name, int32_t count)
{
    // .long emits 4 bytes, which the reader declares as an int32_t.
    return EmbeddedSymbol(name, 4, "    .long " + std::to_string(count) + "\n");
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    // A file that cannot be opened leaves the stream failed and is reported here.
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return text;
}

kelvarin::TableLines WithFields(const std::vector<std::string>& gbkLines, kelvarin::FieldRows& rows)
{
    kelvarin::TableLines lines;
    for (const std::string& line : gbkLines)
        lines.Append(line, rows.For(line));
    rows.CheckAllUsed();
    return lines;
}

// The fields' files and the assembler lines that embed them.
std::string WriteFieldsLayout(const kelvarin::FieldsImage& fields, int32_t entryCount,
                              const std::string& directory)
{
    const std::string sets = directory + "/shipped_field_sets.bin";
    const std::string spans = directory + "/shipped_field_spans.bin";
    const std::string texts = directory + "/shipped_field_texts.bin";
    // The sets hold one uint32_t per entry, and the spans two uint32_t for each field of each set.
    WriteArray(sets, fields.setOfEntry, static_cast<std::size_t>(entryCount));
    WriteArray(spans, fields.spans, 2 * kelvarin::kFieldCount * fields.setCount);
    WriteFile(texts, fields.texts, fields.textsSize);
    return EmbeddedFile("kelvarin_shipped_field_sets", sets, 4) +
           EmbeddedFile("kelvarin_shipped_field_spans", spans, 4) +
           EmbeddedCount("kelvarin_shipped_field_set_count",
                         static_cast<int32_t>(fields.setCount)) +
           EmbeddedFile("kelvarin_shipped_field_texts", texts, 1) +
           EmbeddedCount("kelvarin_shipped_field_texts_size",
                         static_cast<int32_t>(fields.textsSize));
}

void WriteLayout(const kelvarin::TableImage& image, const std::string& directory)
{
    const kelvarin::PrefixIndexImage& index = *image.index;
    const std::string lines = directory + "/shipped_lines.bin";
    const std::string offsets = directory + "/shipped_offsets.bin";
    const std::string keys = directory + "/shipped_index_keys.bin";
    const std::string entries = directory + "/shipped_index_entries.bin";
    const std::string slots = directory + "/shipped_index_directory.bin";
    const std::string shown = directory + "/shipped_index_shown.bin";
    const std::string shownTexts = directory + "/shipped_index_shown_texts.bin";
    WriteFile(lines, image.bytes.data(), image.bytes.size());
    // The count + 1 offsets include the end offset, which ShippedTableImage reads as the length of
    // the lines.
    WriteArray(offsets, image.offsets, static_cast<std::size_t>(image.count) + 1);
    WriteArray(keys, index.keys, static_cast<std::size_t>(index.count));
    WriteArray(entries, index.entries, static_cast<std::size_t>(index.count));
    // A table without indexed keys has no directory: its two slots are then 0.
    const std::vector<uint32_t> emptyDirectory(kelvarin::DirectorySize(0), 0);
    WriteArray(slots, index.directory ? index.directory : emptyDirectory.data(),
               kelvarin::DirectorySize(index.directoryDigits));
    // Without shown texts (the table names too many places), the search reads the entries.
    const std::vector<uint32_t> noShown(static_cast<std::size_t>(index.count), 0);
    // The zero array keeps one shown slot per index entry; with a shown text size of 0,
    // ShippedTableImage reports shown as null.
    WriteArray(shown, index.shown ? index.shown : noShown.data(), noShown.size());
    WriteFile(shownTexts, index.shownTexts, index.shownTextsSize);
    // Each array is aligned to its item size (16 for the lines, 8 for the 64-bit keys). The
    // closing GNU-stack note marks the object as not needing an executable stack.
    const std::string assembler =
        "    .section .rodata\n" + EmbeddedFile("kelvarin_shipped_lines", lines, 16) +
        EmbeddedFile("kelvarin_shipped_offsets", offsets, 4) +
        EmbeddedCount("kelvarin_shipped_count", image.count) +
        EmbeddedFile("kelvarin_shipped_index_keys", keys, 8) +
        EmbeddedFile("kelvarin_shipped_index_entries", entries, 4) +
        EmbeddedCount("kelvarin_shipped_index_count", index.count) +
        EmbeddedFile("kelvarin_shipped_index_directory", slots, 4) +
        EmbeddedCount("kelvarin_shipped_index_directory_digits", index.directoryDigits) +
        EmbeddedFile("kelvarin_shipped_index_shown", shown, 4) +
        EmbeddedFile("kelvarin_shipped_index_shown_texts", shownTexts, 1) +
        EmbeddedCount("kelvarin_shipped_index_shown_texts_size",
                      static_cast<int32_t>(index.shownTextsSize)) +
        WriteFieldsLayout(image.fields, image.count, directory) +
        "    .section .note.GNU-stack,\"\",@progbits\n";
    WriteFile(directory + "/shipped_lines.S", assembler.data(), assembler.size());
}

}  // namespace

int main(int argc, char** argv)
{
    // The exit status is 2 for wrong usage and 1 for any error thrown below.
    if (argc != 4) {
        std::cerr << "usage: kelvarin-tablegen TABLE.txt FIELDS.tsv OUTPUT_DIRECTORY\n";
        return 2;
    }
    try {
        const std::string source = argv[1];
        const std::string fieldsSource = argv[2];
        const std::string outputDirectory = argv[3];
        const std::vector<std::string> lines =
            kelvarin::ParseTableText(ReadWholeFile(source), source);
        // The order is checked before the field rows are read, because FromOrderedLines takes the
        // lines in the order they are given.
        CheckListOrder(lines, source);
        kelvarin::FieldRows rows =
            kelvarin::FieldRows::Parse(ReadWholeFile(fieldsSource), fieldsSource);
        WriteLayout(LocationTable::FromOrderedLines(WithFields(lines, rows)).Image(),
                    outputDirectory);
    } catch (const std::exception& error) {
        std::cerr << "kelvarin-tablegen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
