/*
 * Builds, in memory, the source files the import tests hand to the importer. There are texts in a
 * named encoding, with or without a byte-order mark, and a small EPUB 3 book packed as a zip with
 * libzip. Callers build bytes and then write them with writeFile. zipOf is the only helper that
 * touches the disk while building: it packs into a temporary folder and reads the archive back, so
 * what it returns is plain bytes. sampleEpub combines xhtml and zipOf into a book whose spine
 * order, navigation titles and percent-encoded path exercise how chapters are found and named.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <zip.h>

#include <utility>

// Source files of the cases, made in the test: texts in the encodings
// readers' files come in, and a small EPUB packed with libzip.
namespace ImportFixtures {

// The Stateless flag makes every call start from a clean state, and no byte-order mark is written,
// so the result is the text's bytes alone in the named encoding.
inline QByteArray encoded(const QString &text, const char *encoding)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

// Like encoded, but WriteBom puts the encoding's byte-order mark first, for example EF BB BF
// before UTF-8 text.
inline QByteArray withBom(const QString &text, const char *encoding)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless | QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opened and every byte went out; a short write counts as failure.
    // WriteOnly truncates a file that already exists.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A zip of the members in order (the first stored, the others deflated).
inline QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &members)
{
    // The folder and the archive in it are deleted when dir leaves scope at return, after the
    // bytes have been read back.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("book.zip")));
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive; if libzip cannot open it, the caller gets an
    // empty QByteArray.
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    QList<QByteArray> kept; // libzip reads the buffers when the archive closes
    for (qsizetype i = 0; i < members.size(); ++i) {
        // Each member's bytes go into kept, which lives until after zip_close. Passing 0 as the
        // last argument of zip_source_buffer tells libzip not to free the buffer itself.
        kept.append(members[i].second);
        zip_source_t *source = zip_source_buffer(archive, kept.last().constData(), zip_uint64_t(kept.last().size()), 0);
        const zip_int64_t index = zip_file_add(archive, members[i].first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // The first member is stored, not deflated: an EPUB's mimetype entry must come first and
        // be uncompressed, and sampleEpub lists it first.
        if (i == 0)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // Nothing reaches the disk until zip_close writes the archive.
    zip_close(archive);
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The placeholder title "x" carries no chapter name, so a chapter's title has to come from its own
// heading or from the navigation document.
inline QByteArray xhtml(const QString &body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                           "<head><title>x</title></head><body>")
            + body + QStringLiteral("</body></html>"))
        .toUtf8();
}

// An EPUB 3 book: three chapters in the spine in an order other than the
// manifest's, titles from the navigation document; chapter two has no
// heading of its own.
inline QByteArray sampleEpub()
{
    // container.xml tells a reader that the package document is OEBPS/content.opf.
    const QByteArray container =
        "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
        "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
        "</rootfiles></container>";
    // The manifest lists c2 first, but the spine reads nav, c1, c2, c3. c2's href "ch%202.xhtml"
    // is the percent-encoded form of the member "text/ch 2.xhtml".
    const QByteArray opf = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
        "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>素問選</dc:title></metadata>"
        "<manifest><item id=\"c2\" href=\"text/ch%202.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"c1\" href=\"text/ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"c3\" href=\"text/ch3.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\" media-type=\"application/xhtml+xml\"/></manifest>"
        "<spine><itemref idref=\"nav\"/><itemref idref=\"c1\"/><itemref idref=\"c2\"/><itemref idref=\"c3\"/></spine>"
        "</package>").toUtf8();
    // The second link carries a #top fragment and a %20 escape, so matching it to chapter two
    // means dropping the fragment and decoding the path.
    const QByteArray nav = xhtml(QStringLiteral(
        "<nav epub:type=\"toc\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><ol>"
        "<li><a href=\"text/ch1.xhtml\">上古天真論篇第一</a></li>"
        "<li><a href=\"text/ch%202.xhtml#top\">四氣調神大論篇第二</a></li>"
        "<li><a href=\"text/ch3.xhtml\">生氣通天論篇第三</a></li></ol></nav>"));
    const QByteArray ch1 = xhtml(QStringLiteral(
        "<h1>上古天真論篇第一</h1><p>昔在黃帝，生而神靈，弱而能言，幼而徇齊，長而敦敏，成而登天。</p>"));
    // Chapter two has no heading, so its title can come only from the navigation entry.
    const QByteArray ch2 = xhtml(QStringLiteral(
        "<p>春三月，此謂發陳，天地俱生，萬物以榮，夜臥早起，廣步於庭。</p>"));
    const QByteArray ch3 = xhtml(QStringLiteral(
        "<h2>生氣通天論篇第三</h2><p>黃帝曰：夫自古通天者，生之本，本於陰陽。</p>"));
    // mimetype is the first member, so zipOf stores it uncompressed.
    return zipOf({{QStringLiteral("mimetype"), "application/epub+zip"},
                  {QStringLiteral("META-INF/container.xml"), container},
                  {QStringLiteral("OEBPS/content.opf"), opf},
                  {QStringLiteral("OEBPS/nav.xhtml"), nav},
                  {QStringLiteral("OEBPS/text/ch1.xhtml"), ch1},
                  {QStringLiteral("OEBPS/text/ch 2.xhtml"), ch2},
                  {QStringLiteral("OEBPS/text/ch3.xhtml"), ch3}});
}
}
