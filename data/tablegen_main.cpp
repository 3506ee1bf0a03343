// Lays out the shipped table for the build: checks that data/locations.txt
// is in list order and writes its code page 936 lines and their offsets as
// binary files, with an assembler file that embeds them in the program.
#include "list_collation.h"
#include "location_table.h"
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
        if (i > 0 && key < previous)
            throw std::runtime_error(source + ": line " + std::to_string(i + 1) +
                                     " (not counting blank lines) is out of list order;"
                                     " sort the file with kelvarin-tablesort");
        previous = std::move(key);
    }
}

void WriteFile(const std::string& path, const char* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data, static_cast<std::streamsize>(size));
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

std::string AssemblerSource(const std::string& linesPath, const std::string& offsetsPath,
                            int32_t count)
{
    return "    .section .rodata\n"
           "    .balign 16\n"
           "    .globl kelvarin_shipped_lines\n"
           "    .hidden kelvarin_shipped_lines\n"
           "kelvarin_shipped_lines:\n"
           "    .incbin \"" + linesPath + "\"\n"
           "    .balign 4\n"
           "    .globl kelvarin_shipped_offsets\n"
           "    .hidden kelvarin_shipped_offsets\n"
           "kelvarin_shipped_offsets:\n"
           "    .incbin \"" + offsetsPath + "\"\n"
           "    .globl kelvarin_shipped_count\n"
           "    .hidden kelvarin_shipped_count\n"
           "kelvarin_shipped_count:\n"
           "    .long " + std::to_string(count) + "\n"
           "    .section .note.GNU-stack,\"\",@progbits\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kelvarin-tablegen TABLE.txt OUTPUT_DIRECTORY\n";
        return 2;
    }
    try {
        const std::string source = argv[1];
        const std::string outputDirectory = argv[2];
        std::ifstream file(source, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        if (!file)
            throw std::runtime_error("cannot read " + source);
        const std::vector<std::string> lines = kelvarin::ParseTableText(text, source);
        CheckListOrder(lines, source);
        const LocationTable table = LocationTable::FromOrderedLines(lines);
        const kelvarin::TableImage& image = table.Image();
        const std::string linesPath = outputDirectory + "/shipped_lines.bin";
        const std::string offsetsPath = outputDirectory + "/shipped_offsets.bin";
        WriteFile(linesPath, image.bytes.data(), image.bytes.size());
        WriteFile(offsetsPath, reinterpret_cast<const char*>(image.offsets),
                  (static_cast<std::size_t>(image.count) + 1) * sizeof(uint32_t));
        const std::string assembler = AssemblerSource(linesPath, offsetsPath, image.count);
        WriteFile(outputDirectory + "/shipped_lines.S", assembler.data(), assembler.size());
    } catch (const std::exception& error) {
        std::cerr << "kelvarin-tablegen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
