/*
 * Turns a source file into a SourceDocument. readFile loads the bytes up to MaxSourceBytes, and
 * formatOf picks the format from the suffix. read sends EPUB to EpubReader, while plain text and
 * HTML go through a binary check, decoding and line splitting. The result is refused when too many
 * bytes were undecodable or no line is left. Each refusal is a FileIo Failure carrying a
 * translated reason. HTML decoding weighs the page's declared charset against detection, and
 * bookNameOf falls back to the file name.
 */
#include "sourcereader.h"

#include "epubreader.h"
#include "htmltext.h"
#include "pagefile.h"
#include "textdecoding.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringTokenizer>

#include <climits>

namespace {


Failure refusal(const QString &reason) { return Failure{FailureNumber::FileIo, reason}; }

bool isBlankText(const QString &text)
{
    // U+FEFF counts as blank, so a line holding only a byte order mark is dropped like an empty
    // one.
    for (const QChar c : text)
        if (!c.isSpace() && c != QChar(0xFEFF))
            return false;
    return true;
}

// Text without a NUL byte: binary files (pictures, archives, programs) hold
// many; UTF-16 text is only read with its byte order mark or when named.
bool looksBinary(const QByteArray &bytes, const QString &encoding)
{
    // A named UTF-16 or UTF-32 encoding skips the check, because such text holds NUL bytes for
    // ASCII characters: "A" in UTF-16LE is the bytes 41 00.
    if (encoding.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive)
        || encoding.startsWith(QLatin1String("UTF-32"), Qt::CaseInsensitive))
        return false;
    const QString bom = TextDecoding::byteOrderMarkEncoding(bytes);
    // Without a UTF-16 byte order mark, a single NUL byte anywhere marks the file as binary.
    return bom != QLatin1String("UTF-16LE") && bom != QLatin1String("UTF-16BE") && bytes.contains('\0');
}

QList<SourceLine> linesOf(const QString &text)
{
    QList<SourceLine> lines;
    for (QStringView line : QStringTokenizer(text, QLatin1Char('\n'))) {
        // Chopping a trailing carriage return lets LF and CRLF files give the same lines.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.append(SourceLine{line.toString(), false, false});
    }
    // Blank lines only part paragraphs; what is kept is the text's lines.
    lines.removeIf([](const SourceLine &l) { return isBlankText(l.text); });
    return lines;
}

// The encoding is chosen in this order: a named encoding, then a byte order mark, then the page's
// declared charset, then detection.
DecodedText decodeHtml(const QByteArray &bytes, const QString &encoding)
{
    if (!encoding.isEmpty())
        return TextDecoding::decodeAs(bytes, encoding);
    if (!TextDecoding::byteOrderMarkEncoding(bytes).isEmpty())
        return TextDecoding::detectAndDecode(bytes);
    // A label no codec knows maps to empty and falls through to detection.
    const QString declared = TextDecoding::codecForLabel(HtmlReading::declaredCharset(bytes));
    if (declared.isEmpty())
        return TextDecoding::detectAndDecode(bytes);
    // A page saved in another encoding than it declares (an editor that
    // kept the old meta line) is read as detection finds it, when that
    // reads it whole and the declaration does not.
    DecodedText asDeclared = TextDecoding::decodeAs(bytes, declared);
    // The declaration is questioned only when its reading has more undecodable bytes than the
    // refusal threshold, and detection wins only with strictly fewer. For example, 20 declared
    // against 0 detected takes detection; 20 against 20 keeps the declared charset.
    if (asDeclared.undecodable > MaxUndecodableBytes) {
        DecodedText detected = TextDecoding::detectAndDecode(bytes);
        if (detected.undecodable < asDeclared.undecodable)
            return detected;
    }
    return asDeclared;
}
}

namespace SourceReader {

SourceFormat formatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("epub"))
        return SourceFormat::Epub;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html") || suffix == QLatin1String("xhtml")
        || suffix == QLatin1String("xht"))
        return SourceFormat::Html;
    return SourceFormat::PlainText;
}

// This list differs from formatOf: formatOf reads every unlisted suffix as plain text, while here
// only these suffixes are accepted.
bool isImportableName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("txt") || suffix == QLatin1String("text") || suffix == QLatin1String("epub")
        || suffix == QLatin1String("htm") || suffix == QLatin1String("html") || suffix == QLatin1String("xhtml")
        || suffix == QLatin1String("xht");
}

Result<SourceDocument> read(const QByteArray &bytes, SourceFormat format, const QString &encoding)
{
    // Empty input is refused before the format is considered, so EpubReader is never given zero
    // bytes.
    if (bytes.isEmpty())
        return refusal(QCoreApplication::translate("SourceReader", "the file is empty"));
    SourceDocument document;
    if (format == SourceFormat::Epub) {
        Result<SourceDocument> book = EpubReader::read(bytes);
        if (!book)
            return book;
        // EPUB skips the binary check, since an EPUB file is itself binary data that EpubReader
        // unpacks.
        document = std::move(book).value();
    } else {
        if (looksBinary(bytes, encoding))
            return refusal(QCoreApplication::translate("SourceReader", "the file is binary, not text"));
        // Plain text uses the named encoding when one is given, and detection otherwise.
        const DecodedText decoded = format == SourceFormat::Html ? decodeHtml(bytes, encoding)
            : encoding.isEmpty()                                 ? TextDecoding::detectAndDecode(bytes)
                                                                 : TextDecoding::decodeAs(bytes, encoding);
        document.encoding = decoded.encoding;
        document.undecodable = decoded.undecodable;
        if (format == SourceFormat::Html) {
            HtmlText html = HtmlReading::readHtml(decoded.text);
            document.bookName = html.title;
            document.lines = std::move(html.lines);
        } else {
            document.lines = linesOf(decoded.text);
        }
    }
    // The threshold also applies to EPUB books, using their own encoding and count. The count is
    // clamped because translate takes its plural number as an int.
    if (document.undecodable > MaxUndecodableBytes)
        return refusal(QCoreApplication::translate("SourceReader",
                                                   "%n byte(s) cannot be read as %1; name the file's encoding",
                                                   nullptr, int(std::min<qsizetype>(document.undecodable, INT_MAX)))
                           .arg(document.encoding));
    // Text made only of blank lines also ends here, since linesOf drops every blank line.
    if (document.lines.isEmpty())
        return refusal(QCoreApplication::translate("SourceReader", "the file holds no text"));
    return document;
}

QString bookNameOf(const SourceDocument &document, const QString &path)
{
    // simplified trims the title and collapses blank runs inside it, so a title of only blanks
    // falls back to the file name. completeBaseName strips only the last suffix, so "a.b.txt"
    // gives "a.b".
    const QString title = document.bookName.simplified();
    return title.isEmpty() ? QFileInfo(path).completeBaseName() : title;
}

Result<QByteArray> readFile(const QString &path)
{
    PageFile file = readPageFile(path, MaxSourceBytes);
    switch (file.state) {
    case PageFileState::Read:
        return std::move(file.bytes);
    case PageFileState::CannotOpen:
        // A folder fails to open like any unreadable path, so it is told apart here to give a
        // clearer reason.
        return refusal(QFileInfo(path).isDir() ? QCoreApplication::translate("SourceReader", "it is a folder") : QCoreApplication::translate("SourceReader", "the file cannot be opened"));
    case PageFileState::NotAFile:
        return refusal(QCoreApplication::translate("SourceReader", "it is not a regular file (a FIFO, a device or a socket)"));
    case PageFileState::TooLarge:
        return refusal(QCoreApplication::translate("SourceReader", "the file is larger than 256 MB"));
    case PageFileState::ReadFailed:
        // A read failure breaks out to the general reason after the switch, as does any state the
        // switch does not list.
        break;
    }
    return refusal(QCoreApplication::translate("SourceReader", "the file cannot be read"));
}
}
