#pragma once

#include "table_lines.h"

#include <cstddef>
#include <string>
#include <string_view>

// Tables in the community phone.dat layout, all integers little-endian:
//   bytes 0-3  a version in ASCII digits;
//   bytes 4-7  the offset of the first index entry (32 bits);
//   from byte 8 up to that offset, records "province|city|postcode|area code"
//   in UTF-8, each ended by a NUL byte;
//   from that offset to the end, 9-byte index entries: the 7-digit segment
//   (32 bits), the offset of its record (32 bits), a card-type byte.
// Each entry becomes the line "<segment>,<place> <carrier>": the province,
// then the city unless it repeats the province, then the carrier the card
// type names; a card type without a name leaves the carrier out.
namespace kelvarin {

// How many of a file's first bytes BeginsLikePhoneDat needs.
inline constexpr std::size_t kPhoneDatHeaderBytes = 8;

// True when a file beginning with `start` (its first kPhoneDatHeaderBytes
// bytes, or all of a shorter file) is to be read as phone.dat: four ASCII
// digits, then among the next four bytes one that no text table holds.
// A text table the text reader accepts has no control byte but LF and CR
// and no byte that UTF-8 never uses, so it is never taken for phone.dat; a
// tab counts as text too, so that a tab-separated table hears the text
// reader's complaint. Every phone.dat file whose index starts below byte
// 0x09000000 (144 MiB of records) has such a byte in its offset, and a
// larger one, which holds NUL bytes, is refused by the text reader.
bool BeginsLikePhoneDat(std::string_view start);

struct PhoneDatLines {
    TableLines lines;          // code page 936, in index order
    bool inListOrder = false;  // true when the segments strictly increase
};

// The lines of a whole phone.dat file. Throws TableFileError naming
// `sourceName`, the header, record or entry and what is wrong, when the file
// breaks the layout (every record is checked, whether an entry points at it
// or not): an index that is not a whole number of entries or holds
// none, an offset before byte 8 or past its area, a record without its NUL,
// with other than four fields, a control character, text that is not UTF-8
// or has no code page 936 code, longer than 256 bytes; a segment that is not
// 7 digits; an entry whose record offset is not where a record begins (a
// record is read from its first byte only, so that no entry gets a cut
// name); entries whose lines come to more than 16 times the file's size.
PhoneDatLines ReadPhoneDat(std::string_view bytes, const std::string& sourceName);

}  // namespace kelvarin
