#pragma once

#include <QByteArray>
#include <QString>

// The page with a <base href> naming folder inserted where the browser takes
// it as the document's base: after a leading doctype (and the blanks and
// comments before it), so that the page keeps its rendering mode, and before
// anything that could hold a relative reference. Nothing else changes; a
// page that has a base element of its own is returned as it is. The URL is
// percent-encoded ASCII, the same bytes in any code page.
QByteArray withBaseFolder(const QByteArray &page, const QString &folder);
