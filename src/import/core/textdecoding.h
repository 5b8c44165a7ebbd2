#pragma once

#include <QByteArrayView>
#include <QString>

// Bytes of a source file turned into text, with what it took.
struct DecodedText {
    QString text;
    QString encoding;        // the codec name used ("UTF-8", "GB18030", "windows-950", ...)
    qsizetype undecodable = 0; // bytes the codec could not read (each became U+FFFD)
    bool fromByteOrderMark = false;
};

// More undecodable bytes than this and a file is refused rather than
// imported with holes in it.
inline constexpr qsizetype MaxUndecodableBytes = 8;

namespace TextDecoding {

// True when QStringDecoder knows the name (ICU names such as "GB18030",
// "Big5", "windows-950", "Big5-HKSCS", "UTF-16LE").
bool isKnownEncoding(const QString &name);

// Decodes bytes with the named codec; a byte order mark at the start is
// dropped. undecodable counts the U+FFFD the codec put in for bytes it
// could not read.
DecodedText decodeAs(QByteArrayView bytes, const QString &encoding);

// Decodes text whose encoding is not declared: a byte order mark (UTF-8,
// UTF-16 LE/BE) decides; else bytes that are strict UTF-8 are UTF-8; else
// GB18030, code page 950 and Big5-HKSCS are tried and the one with fewer
// undecodable bytes and more common characters is kept (code page 950 on a
// tie, the collection's own code page).
DecodedText detectAndDecode(QByteArrayView bytes);

// The byte order mark's encoding at the start of bytes, or empty.
QString byteOrderMarkEncoding(QByteArrayView bytes);

// The codec to use for a charset label as HTML and XML declare it: GB2312
// and GBK read as GB18030 (their superset), Big5 as code page 950; empty
// for a label no codec knows.
QString codecForLabel(const QString &label);
}
