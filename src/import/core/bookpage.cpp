/*
 * Renders a section as an HTML page made of code page 950 bytes. encodeText escapes &, < and >,
 * then encodes line by line. A line that survives a windows-950 round trip is copied whole;
 * otherwise each character (a surrogate pair counts as one) is taken separately. ASCII is copied,
 * a character the code page holds is looked up in a per-thread cache, and anything else becomes a
 * hexadecimal character reference, which is counted. render encodes the subject as the title and
 * each text line as an h2 or p element ending in CR LF. It then wraps them in a page with a big5
 * charset meta and a fixed style.
 */
#include "bookpage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

QString escaped(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

QByteArray reference(char32_t code)
{
    // U+20000 gives "&#x20000;", and U+00E9 gives "&#xE9;".
    return "&#x" + QByteArray::number(uint(code), 16).toUpper() + ';';
}

// One character in code page 950, or nothing when the code page lacks it
// (or would only stand in a look-alike for it).
std::optional<QByteArray> lookUp(const QString &character)
{
    QStringEncoder encoder("windows-950", QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(character);
    if (encoder.hasError() || bytes.isEmpty())
        return std::nullopt;
    QStringDecoder decoder("windows-950", QStringDecoder::Flag::Stateless);
    // The round trip rejects bytes that decode to some other character.
    if (QString(decoder.decode(bytes)) != character)
        return std::nullopt;
    return bytes;
}

// The same characters come again and again in a book: each is looked up once
// per thread.
std::optional<QByteArray> inCodePage(const QString &character)
{
    // The cache belongs to one thread and stops growing at 100000 entries; characters after that
    // are still looked up each time but not kept.
    thread_local QHash<QString, std::optional<QByteArray>> known;
    const auto found = known.constFind(character);
    if (found != known.cend())
        return *found;
    const std::optional<QByteArray> coded = lookUp(character);
    if (known.size() < 100000)
        known.insert(character, coded);
    return coded;
}

const char Style[] = "body{font-family:\"PMingLiU\",\"Noto Serif CJK TC\",serif;background:#fffaf0;color:#2b2118;"
                     "margin:18px 24px;line-height:1.8}h2{color:#7a3b12;font-size:22px;border-bottom:1px solid "
                     "#d8b98a}p{margin:0.4em 0}";
}

namespace BookPage {

QByteArray encodeText(const QString &text, qsizetype *references)
{
    const QString source = escaped(text);
    // Most text is in the code page: whole lines go through at once, and
    // only a line that does not come back unchanged is taken apart.
    QByteArray out;
    out.reserve(source.size() * 2);
    qsizetype made = 0;
    bool first = true;
    // Empty lines are kept, and the '\n' added between tokens puts the original line breaks back.
    for (QStringView line : QStringTokenizer(source, QLatin1Char('\n'))) {
        if (!first)
            out += '\n';
        first = false;
        QStringEncoder encoder("windows-950", QStringEncoder::Flag::Stateless);
        const QByteArray bytes = encoder.encode(line);
        QStringDecoder decoder("windows-950", QStringDecoder::Flag::Stateless);
        // An encoding error or a line that does not come back unchanged sends the line to the
        // per-character path.
        if (!encoder.hasError() && QString(decoder.decode(bytes)) == line) {
            out += bytes;
            continue;
        }
        for (qsizetype i = 0; i < line.size();) {
            // A lone surrogate has width 1 and ends up as a reference.
            const qsizetype width = (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) ? 2 : 1;
            const QString character = line.sliced(i, width).toString();
            if (character.front().unicode() < 0x80) {
                out += char(character.front().unicode());
            } else if (const std::optional<QByteArray> coded = inCodePage(character)) {
                out += *coded;
            } else {
                out += reference(width == 2 ? QChar::surrogateToUcs4(line[i], line[i + 1]) : char32_t(line[i].unicode()));
                ++made;
            }
            i += width;
        }
    }
    if (references)
        *references = made;
    return out;
}

Rendered render(const QString &subject, const QString &text, bool headingFirst)
{
    Rendered page;
    qsizetype made = 0;
    const QByteArray title = encodeText(subject, &made);
    QByteArray body;
    bool first = true;
    for (QStringView line : QStringTokenizer(text, QLatin1Char('\n'))) {
        // Only the very first line, and only when headingFirst, becomes h2.
        const char *element = first && headingFirst ? "h2" : "p";
        first = false;
        qsizetype lineReferences = 0;
        // Each line is encoded on its own, so it holds no '\n'; the lines of the page are joined
        // by CR LF.
        body += QByteArray("<") + element + '>' + encodeText(line.toString(), &lineReferences) + "</" + element
            + ">\r\n";
        page.references += lineReferences;
    }
    // page.references counts only the body lines.
    page.bytes = "<html><head><meta charset=big5><title>" + title + "</title>\r\n<style>" + QByteArray(Style)
        + "</style></head><body>\r\n" + body + "</body></html>\r\n";
    return page;
}
}
