/*
 * Reads an EPUB held in memory into a SourceDocument, using libzip functions obtained through
 * ZipFunctions. read opens the archive and follows META-INF/container.xml to the package document.
 * It takes the reading order from readPackage and document titles from readTitles, then decodes
 * each spine document and turns it into lines with HtmlReading::readHtml. Archive counts the bytes
 * of every member it returns against one total limit for the whole book, including the container,
 * the package and the table of contents.
 */
#include "epubreader.h"

#include "htmltext.h"
#include "textdecoding.h"
#include "zipfunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <memory>
#include <optional>

namespace {

Failure epubFailure(const QString &reason)
{
    return Failure{FailureNumber::FileIo, reason};
}


class Archive {
public:
    Archive(const ZipFunctions &zip, const QByteArray &bytes)
        : m_f(zip), m_bytes(bytes), m_zip(nullptr, ZipCloser{zip.discard})
    {
        zip_error_t error;
        m_f.errorInit(&error);
        zip_source_t *source = m_f.sourceBufferCreate(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
        if (source) {
            m_zip.reset(m_f.openFromSource(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
            // libzip takes ownership of the source only when opening succeeds, so on failure it is
            // freed here.
            if (!m_zip)
                m_f.sourceFree(source);
        }
        m_f.errorFini(&error);
    }
    bool isOpen() const { return m_zip != nullptr; }

    // The member's bytes; nothing when it is missing, too large or damaged
    // (reason says which).
    std::optional<QByteArray> member(const QString &name, QString &reason)
    {
        const QByteArray utf8 = name.toUtf8();
        zip_stat_t info;
        m_f.statInit(&info);
        if (m_f.stat(m_zip.get(), utf8.constData(), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE)) {
            reason = QCoreApplication::translate("EpubReader", "the book has no member '%1'").arg(name);
            return std::nullopt;
        }
        // Both limits are checked against the recorded size before anything is unpacked. m_total
        // counts only members read in full, so a refused member uses none of the budget.
        if (info.size > zip_uint64_t(MaxEpubEntryBytes) || m_total + qint64(info.size) > MaxEpubTotalBytes) {
            reason = QCoreApplication::translate("EpubReader", "the member '%1' unpacks to more than the import reads").arg(name);
            return std::nullopt;
        }
        std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(m_f.fopen(m_zip.get(), utf8.constData(), 0), m_f.fclose);
        if (!file) {
            reason = QCoreApplication::translate("EpubReader", "the member '%1' cannot be read: %2")
                         .arg(name, QString::fromUtf8(m_f.strerror(m_zip.get())));
            return std::nullopt;
        }
        // One byte more than the recorded size is requested, so a member that unpacks longer than
        // recorded fails the size check: with 100 bytes recorded and 101 read, got is 101, which
        // is not 100.
        QByteArray bytes(qsizetype(info.size) + 1, Qt::Uninitialized);
        qsizetype got = 0;
        while (got < bytes.size()) {
            const zip_int64_t n = m_f.fread(file.get(), bytes.data() + got, zip_uint64_t(bytes.size() - got));
            if (n < 0) {
                reason = QCoreApplication::translate("EpubReader", "the member '%1' is damaged: %2")
                             .arg(name, QString::fromUtf8(m_f.fileStrerror(file.get())));
                return std::nullopt;
            }
            // A zero-byte read marks the member's end. A member shorter than recorded leaves got
            // below the recorded size and is refused.
            if (n == 0)
                break;
            got += qsizetype(n);
        }
        if (got != qsizetype(info.size)) {
            reason = QCoreApplication::translate("EpubReader", "the member '%1' is damaged: its size is not the one recorded").arg(name);
            return std::nullopt;
        }
        bytes.truncate(got);
        m_total += got;
        return bytes;
    }

private:
    struct ZipCloser {
        decltype(&zip_discard) discard;
        void operator()(zip_t *z) const { discard(z); }
    };

    const ZipFunctions &m_f;
    QByteArray m_bytes;
    std::unique_ptr<zip_t, ZipCloser> m_zip;
    qint64 m_total = 0;
};

// A path inside the zip: href taken relative to the folder of base, its
// fragment dropped, percent escapes decoded.
QString resolve(const QString &base, const QString &href)
{
    // Example: base "OEBPS/content.opf" with href "text/ch%201.xhtml#p3" gives "OEBPS/text/ch
    // 1.xhtml". A fragment-only href such as "#p3" gives an empty path. cleanPath folds any "../"
    // against the base folder.
    QString path = href.section(QLatin1Char('#'), 0, 0);
    path = QUrl::fromPercentEncoding(path.toUtf8());
    if (path.isEmpty())
        return {};
    const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
    // A base with no slash lies at the zip's root, so href is taken as it stands.
    const QString folder = slash < 0 ? QString() : base.left(slash + 1);
    return QDir::cleanPath(folder + path);
}

QString attribute(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

struct Package {
    QString title;
    QStringList spine;   // zip paths in reading order
    QString navPath;     // EPUB 3 navigation document
    QString ncxPath;     // EPUB 2 table of contents
};

Package readPackage(const QByteArray &opf, const QString &opfPath)
{
    Package package;
    QHash<QString, std::pair<QString, QString>> manifest; // id -> (href, properties)
    QStringList spineIds;
    QString tocId;
    QXmlStreamReader xml(opf);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        // name() is the local name, so a dc:title matches. The first title element that yields
        // text sets the book's title.
        if (name == QLatin1String("title") && package.title.isEmpty()) {
            package.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        } else if (name == QLatin1String("item")) {
            const QString href = resolve(opfPath, attribute(xml, "href"));
            // Hrefs are resolved against the package's own path. A repeated id keeps its last
            // item.
            manifest.insert(attribute(xml, "id"), {href, attribute(xml, "properties")});
            // The item whose properties include the word "nav" is the EPUB 3 navigation document.
            // If several items do, the last one wins.
            if (attribute(xml, "properties").split(QLatin1Char(' ')).contains(QLatin1String("nav")))
                package.navPath = href;
        } else if (name == QLatin1String("spine")) {
            tocId = attribute(xml, "toc");
        } else if (name == QLatin1String("itemref")) {
            // Items marked linear="no" are left out of the reading order.
            if (attribute(xml, "linear") != QLatin1String("no"))
                spineIds.append(attribute(xml, "idref"));
        }
    }
    // Spine ids are looked up only after the whole package is read, since the manifest may come
    // later. Ids the manifest lacks are dropped.
    for (const QString &id : std::as_const(spineIds))
        if (manifest.contains(id))
            package.spine.append(manifest.value(id).first);
    if (!tocId.isEmpty())
        package.ncxPath = manifest.value(tocId).first;
    return package;
}

// Document path -> its first title in the navigation (EPUB 3 nav or NCX).
QHash<QString, QString> readTitles(const QByteArray &bytes, const QString &path, bool ncx)
{
    QHash<QString, QString> titles;
    QXmlStreamReader xml(bytes);
    QString pendingLabel;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each link's element text is consumed. Because fragments are dropped, several links into
        // one document keep only the first link's title.
        if (!ncx && xml.name() == QLatin1String("a")) {
            const QString target = resolve(path, attribute(xml, "href"));
            const QString title = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            if (!target.isEmpty() && !title.isEmpty() && !titles.contains(target))
                titles.insert(target, title);
        } else if (ncx && xml.name() == QLatin1String("text")) {
            // In an NCX the label comes before its content element. The pending label is paired
            // with the next content src and then cleared, so a content element with no label of
            // its own gets no title.
            pendingLabel = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        } else if (ncx && xml.name() == QLatin1String("content")) {
            const QString target = resolve(path, attribute(xml, "src"));
            if (!target.isEmpty() && !pendingLabel.isEmpty() && !titles.contains(target))
                titles.insert(target, pendingLabel);
            pendingLabel.clear();
        }
    }
    return titles;
}

// XHTML is UTF-8 unless a byte order mark or its declaration says otherwise.
DecodedText decodeDocument(const QByteArray &bytes)
{
    // A byte order mark outranks a declared charset, which outranks the UTF-8 default.
    QString encoding = TextDecoding::byteOrderMarkEncoding(bytes);
    if (encoding.isEmpty())
        encoding = TextDecoding::codecForLabel(HtmlReading::declaredCharset(bytes));
    if (encoding.isEmpty())
        encoding = QStringLiteral("UTF-8");
    return TextDecoding::decodeAs(bytes, encoding);
}
}

namespace EpubReader {

Result<SourceDocument> read(const QByteArray &bytes)
{
    QString reason;
    const ZipFunctions *zip = ZipFunctions::get(reason);
    if (!zip)
        return epubFailure(QCoreApplication::translate("EpubReader", "the zip library (libzip) cannot be loaded: %1").arg(reason));
    Archive archive(*zip, bytes);
    if (!archive.isOpen())
        return epubFailure(QCoreApplication::translate("EpubReader", "it is not a readable zip archive (a damaged EPUB)"));
    const std::optional<QByteArray> container = archive.member(QStringLiteral("META-INF/container.xml"), reason);
    if (!container)
        return epubFailure(reason);
    QString opfPath;
    QXmlStreamReader xml(*container);
    // Stops at the first rootfile element and ignores any later ones.
    while (!xml.atEnd() && opfPath.isEmpty()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("rootfile"))
            opfPath = QDir::cleanPath(attribute(xml, "full-path"));
    }
    if (opfPath.isEmpty())
        return epubFailure(QCoreApplication::translate("EpubReader", "its container names no package document"));
    const std::optional<QByteArray> opf = archive.member(opfPath, reason);
    if (!opf)
        return epubFailure(reason);
    const Package package = readPackage(*opf, opfPath);
    if (package.spine.isEmpty())
        return epubFailure(QCoreApplication::translate("EpubReader", "its package lists no documents to read"));

    QHash<QString, QString> titles;
    // The NCX is used only when the package names no nav document.
    const bool ncx = package.navPath.isEmpty();
    const QString tocPath = ncx ? package.ncxPath : package.navPath;
    if (!tocPath.isEmpty()) {
        // A missing or unreadable table of contents is not fatal: the book is then read without
        // document titles. When it is read, its bytes still count against the total limit.
        if (const std::optional<QByteArray> toc = archive.member(tocPath, reason))
            titles = readTitles(*toc, tocPath, ncx);
    }

    SourceDocument document;
    document.bookName = package.title;
    // This stays UTF-8 unless a document decodes otherwise. In that case the last such document's
    // encoding is reported.
    document.encoding = QStringLiteral("UTF-8");
    for (const QString &path : package.spine) {
        // The table of contents is no text of the book.
        if (path == package.navPath)
            continue;
        // Any spine document that is missing, too large or damaged fails the whole book.
        const std::optional<QByteArray> member = archive.member(path, reason);
        if (!member)
            return epubFailure(reason);
        const DecodedText decoded = decodeDocument(*member);
        document.undecodable += decoded.undecodable;
        if (decoded.encoding != QLatin1String("UTF-8"))
            document.encoding = decoded.encoding;
        QList<SourceLine> lines = HtmlReading::readHtml(decoded.text).lines;
        const QString title = titles.value(path);
        // The navigation title is added as a heading line only when the document does not already
        // begin with a heading.
        if (!title.isEmpty() && (lines.isEmpty() || !lines.first().heading))
            lines.prepend(SourceLine{title, true, false});
        // A document with no text and no title adds nothing and marks no document start.
        if (lines.isEmpty())
            continue;
        lines.first().documentStart = true;
        document.lines += lines;
    }
    return document;
}
}
