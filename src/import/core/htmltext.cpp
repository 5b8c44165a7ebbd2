/*
 * Turns HTML text into lines and a title without building a tree. readHtml scans the characters
 * once, decoding character references and skipping comments, declarations and the contents of
 * script, style, title, noscript and template. It feeds the text to a LineCollector. Block tags
 * end the current line, h1 to h3 mark the lines inside them as headings, and pre keeps its line
 * breaks. declaredCharset separately finds the encoding that a meta tag or an XML declaration
 * names.
 */
#include "htmltext.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

// Chinese, Japanese and full-width characters and punctuation: no blank is
// put between two of them for a line break in the source.
bool isWide(QChar c) { return c.unicode() >= 0x2E80 || c.isSurrogate(); }

// The names are lower case and compared exactly, and readHtml lowers tag names before asking. body
// is included so that the body's start and end break lines.
constexpr std::array<std::string_view, 33> BlockElements{
    "p", "div", "br", "li", "ul", "ol", "tr", "td", "th", "table", "h1", "h2", "h3", "h4", "h5", "h6",
    "blockquote", "pre", "section", "article", "header", "footer", "nav", "aside", "dd", "dt", "dl", "hr",
    "figure", "figcaption", "address", "center", "body"};

bool isBlock(const QString &name)
{
    return std::any_of(BlockElements.begin(), BlockElements.end(),
                       [&](std::string_view e) { return name == QLatin1String(e.data(), qsizetype(e.size())); });
}

bool isHeading(const QString &name)
{
    return name == QLatin1String("h1") || name == QLatin1String("h2") || name == QLatin1String("h3");
}

// Builds the lines while the page is read.
class LineCollector {
public:
    void text(QChar c, bool preformatted)
    {
        if (preformatted && c == QLatin1Char('\n')) {
            endLine();
            return;
        }
        // Outside pre, a run of white space becomes at most one pending blank. It is written only
        // when more text follows, never at a line's start, and not where a source line break falls
        // between two wide characters.
        if (isSpace(c) && !preformatted) {
            m_pendingSpace = true;
            m_pendingBreak = m_pendingBreak || c == QLatin1Char('\n') || c == QLatin1Char('\r');
            return;
        }
        if (m_pendingSpace && !m_line.isEmpty() && !(m_pendingBreak && isWide(m_line.back()) && isWide(c)))
            m_line.append(QLatin1Char(' '));
        m_pendingSpace = false;
        m_pendingBreak = false;
        // A no-break space becomes an ordinary blank that bypasses collapsing. Trimming still
        // drops it at a line's ends.
        m_line.append(c == QChar(0x00A0) ? QLatin1Char(' ') : c);
    }
    void text(const QString &s, bool preformatted)
    {
        for (const QChar c : s)
            text(c, preformatted);
    }
    void endLine()
    {
        m_pendingSpace = false;
        m_pendingBreak = false;
        const QString line = m_line.trimmed();
        m_line.clear();
        // Because empty lines are dropped, a run of block tags yields no blank lines.
        if (!line.isEmpty())
            m_lines.append(SourceLine{line, m_heading, false});
    }
    void setHeading(bool heading)
    {
        // Ending the line first keeps text before a heading tag out of the heading line, and keeps
        // heading text out of the line after it.
        endLine();
        m_heading = heading;
    }
    QList<SourceLine> take()
    {
        endLine();
        return std::move(m_lines);
    }

private:
    QString m_line;
    bool m_pendingSpace = false;
    bool m_pendingBreak = false; // the white space held a line break
    bool m_heading = false;
    QList<SourceLine> m_lines;
};

// Index just past the tag that begins at at ("<"); quoted values may hold ">".
qsizetype tagEnd(QStringView html, qsizetype at)
{
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        // A ">" inside a quoted value does not end the tag: `<a title="x>y">` ends after the last
        // ">". An unclosed tag runs to the end of the text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return html.size();
}

// Index just past the character reference that begins at the "&" at i,
// with its text in decoded; i when none begins there.
qsizetype referenceEnd(QStringView html, qsizetype i, QString &decoded)
{
    if (html[i] != QLatin1Char('&'))
        return i;
    const qsizetype semicolon = html.indexOf(QLatin1Char(';'), i + 1);
    // A reference needs a body of 1 to 31 characters before its ";". An unknown name such as
    // "&foo;" decodes to nothing and leaves the "&" as text.
    if (semicolon <= i + 1 || semicolon - i > 32)
        return i;
    decoded = HtmlReading::decodeReference(html.sliced(i + 1, semicolon - i - 1));
    return decoded.isEmpty() ? i : semicolon + 1;
}

// The title element's content as text: it holds no elements, so a "<" in
// it is text too (a browser shows it so); references are decoded.
QString titleText(QStringView content)
{
    LineCollector line;
    for (qsizetype i = 0; i < content.size(); ++i) {
        QString decoded;
        if (const qsizetype end = referenceEnd(content, i, decoded); end > i) {
            line.text(decoded, false);
            i = end - 1;
            continue;
        }
        line.text(content[i], false);
    }
    const QList<SourceLine> lines = line.take();
    // No line is ever ended here, so at most one line comes back, with the title's white space
    // collapsed.
    return lines.isEmpty() ? QString() : lines.first().text;
}

// Start of "</name" (any case) at or after from; the text's end when none.
qsizetype closingTag(QStringView html, qsizetype from, const QString &name)
{
    const QString needle = QLatin1String("</") + name;
    // A missing closing tag makes the element run to the end of the text, so the rest of the page
    // is skipped.
    const qsizetype at = html.indexOf(needle, from, Qt::CaseInsensitive);
    return at < 0 ? html.size() : at;
}
}

namespace HtmlReading {

QString decodeReference(QStringView body)
{
    if (body.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = body.size() > 1 && (body[1] == QLatin1Char('x') || body[1] == QLatin1Char('X'));
        const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        // Zero, code points above U+10FFFF and surrogate code points become U+FFFD. Digits that do
        // not parse give an empty string, so the reference stays as literal text. "#x2000B" gives
        // one character outside the BMP, held as a surrogate pair.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return ok ? QString(QChar(QChar::ReplacementCharacter)) : QString();
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    // Only these names are recognised, matched case-sensitively; any other named reference stays
    // as literal text.
    static const QList<std::pair<QLatin1String, char16_t>> named{
        {QLatin1String("amp"), u'&'},    {QLatin1String("lt"), u'<'},      {QLatin1String("gt"), u'>'},
        {QLatin1String("quot"), u'"'},   {QLatin1String("apos"), u'\''},   {QLatin1String("nbsp"), u'\u00A0'},
        {QLatin1String("middot"), u'\u00B7'}, {QLatin1String("hellip"), u'\u2026'},
        {QLatin1String("mdash"), u'\u2014'}, {QLatin1String("ndash"), u'\u2013'},
        {QLatin1String("ldquo"), u'\u201C'}, {QLatin1String("rdquo"), u'\u201D'},
        {QLatin1String("lsquo"), u'\u2018'}, {QLatin1String("rsquo"), u'\u2019'},
        {QLatin1String("copy"), u'\u00A9'}};
    for (const auto &[name, c] : named)
        if (body == name)
            return QString(QChar(c));
    return {};
}

HtmlText readHtml(QStringView html)
{
    HtmlText out;
    LineCollector lines;
    int preformatted = 0;
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        QString decoded;
        if (const qsizetype end = referenceEnd(html, i, decoded); end > i) {
            lines.text(decoded, preformatted > 0);
            i = end;
            continue;
        }
        // A "<" that is the last character, or that is not followed by a letter starting a tag
        // name (as in "a < b"), is kept as text.
        if (c != QLatin1Char('<') || i + 1 >= html.size()) {
            lines.text(c, preformatted > 0);
            ++i;
            continue;
        }
        if (html.sliced(i).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            // An unclosed comment swallows the rest of the text.
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        const QChar next = html[i + 1];
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            i = tagEnd(html, i);
            continue;
        }
        const bool closing = next == QLatin1Char('/');
        qsizetype nameEnd = i + (closing ? 2 : 1);
        const qsizetype nameStart = nameEnd;
        while (nameEnd < html.size() && (html[nameEnd].isLetterOrNumber() || html[nameEnd] == QLatin1Char(':')))
            ++nameEnd;
        if (nameEnd == nameStart || !html[nameStart].isLetter()) {
            lines.text(c, preformatted > 0);
            ++i;
            continue;
        }
        QString name = html.sliced(nameStart, nameEnd - nameStart).toString().toLower();
        // A namespace prefix is dropped, so "xhtml:p" is handled as "p".
        if (const qsizetype colon = name.lastIndexOf(QLatin1Char(':')); colon >= 0)
            name = name.mid(colon + 1); // xhtml:p
        const qsizetype end = tagEnd(html, i);
        const bool selfClosing = end >= 2 && html[end - 2] == QLatin1Char('/');
        i = end;
        if (closing) {
            // A closing h1 to h3 ends the heading line. h4 to h6 are treated as ordinary blocks.
            if (isHeading(name))
                lines.setHeading(false);
            else if (isBlock(name))
                lines.endLine();
            if (name == QLatin1String("pre"))
                preformatted = std::max(0, preformatted - 1);
            continue;
        }
        if (name == QLatin1String("script") || name == QLatin1String("style") || name == QLatin1String("title")
            || name == QLatin1String("noscript") || name == QLatin1String("template")) {
            if (selfClosing)
                continue;
            const qsizetype close = closingTag(html, i, name);
            // Only the first title element's text is kept.
            if (name == QLatin1String("title") && out.title.isEmpty())
                out.title = titleText(html.sliced(i, close - i));
            i = close < html.size() ? tagEnd(html, close) : close;
            continue;
        }
        if (isHeading(name))
            lines.setHeading(!selfClosing);
        else if (isBlock(name))
            lines.endLine();
        if (name == QLatin1String("pre") && !selfClosing)
            ++preformatted;
    }
    out.lines = lines.take();
    return out;
}

QString declaredCharset(QByteArrayView bytes)
{
    // Declarations sit at the start; ASCII is enough to read them in every
    // encoding a declaration can name here.
    const QString head = QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 4096)));
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*["']?\s*([A-Za-z0-9_.:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression xml(QStringLiteral(R"(^\s*<\?xml[^>]*?encoding\s*=\s*["']([A-Za-z0-9_.:-]+))"),
                                        QRegularExpression::CaseInsensitiveOption);
    // An XML declaration, which must open the text after optional white space, outranks a meta tag
    // found anywhere in the head. For example, `<meta http-equiv="Content-Type"
    // content="text/html; charset=utf-8">` gives "utf-8", since charset may appear anywhere inside
    // the tag.
    if (const QRegularExpressionMatch m = xml.match(head); m.hasMatch())
        return m.captured(1);
    if (const QRegularExpressionMatch m = meta.match(head); m.hasMatch())
        return m.captured(1);
    return {};
}
}
