// Variant table and edits files as anyone could write them: any bytes (cut at
// the first 0x00 into the table and the edits) read as UTF-8. Reading never
// ends the process; for the first 64 characters of the texts, what each
// finds starts with itself, the others follow once each in code point
// order, and never a character a split line parts it from.

#include "varianttable.h"

#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_varianttable: %s\n", what);
        std::abort();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QString table = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString edits = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));
    const VariantTable variants = VariantTable::fromTexts({table, edits});

    // The split pairs, read as the table reads them: "-abc" on a line of its
    // own, up to the first blank or tab.
    QSet<QPair<uint, uint>> splits;
    for (const QString &text : {table, edits}) {
        for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
            line = line.trimmed();
            qsizetype end = 0;
            while (end < line.size() && line[end] != QLatin1Char(' ') && line[end] != QLatin1Char('\t'))
                ++end;
            const QList<uint> entry = line.first(end).toUcs4();
            if (entry.size() >= 2 && entry[0] == uint('-'))
                for (qsizetype i = 2; i < entry.size(); ++i)
                    splits.insert({entry[1], entry[i]});
        }
    }
    QSet<uint> seen;
    for (const uint c : (table + edits).toUcs4()) {
        if (seen.contains(c) || seen.size() > 64)
            continue;
        seen.insert(c);
        const std::u32string members = variants.membersOf(char32_t(c));
        check(!members.empty() && members.front() == char32_t(c), "a character does not find itself first");
        for (std::size_t i = 1; i < members.size(); ++i) {
            check(members[i] != char32_t(c), "a character is among its own variants");
            check(i == 1 || members[i - 1] < members[i], "variants out of order or twice");
            check(!splits.contains({c, uint(members[i])}) && !splits.contains({uint(members[i]), c}),
                  "a split pair finds each other");
        }
    }
    return 0;
}
