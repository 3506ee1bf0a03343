/*
 * Gives GoogleTest printers for the Qt types the tests compare, so failed expectations show
 * strings, lists, rectangles, fonts and byte arrays as readable text.
 */
#pragma once

#include <QByteArray>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for Qt values; found by argument-dependent lookup.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << "{";
    // A separator goes before every element but the first, so an empty list prints {}.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *out << (i ? ", " : "");
        PrintTo(texts.at(i), out);
    }
    *out << "}";
}

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", "
         << rect.height() << ")";
}

inline void PrintTo(const QFont& font, std::ostream* out)
{
    *out << "QFont(" << font.toString().toStdString() << ")";
}

// Bytes as a C string literal: line breaks and non-ASCII bytes escaped.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    static const char kHexDigits[] = "0123456789ABCDEF";
    *out << '"';
    // CR and LF get their escapes. Other control bytes, bytes from 0x7F up, quotes and backslashes
    // become \x with two hex digits, so the byte 0xEF prints as \xEF.
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '\r')
            *out << "\\r";
        else if (byte == '\n')
            *out << "\\n";
        else if (code < 0x20 || code >= 0x7F || byte == '"' || byte == '\\')
            *out << "\\x" << kHexDigits[code >> 4] << kHexDigits[code & 0xF];
        else
            *out << byte;
    }
    *out << '"';
}
