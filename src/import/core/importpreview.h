#pragma once

#include "failure.h"
#include "sectionsplitter.h"

#include <QString>

#include <optional>

// What importing one file would make, shown before the import.
struct ImportPreview {
    QString encoding;          // as read (detected or named)
    qsizetype undecodable = 0;
    QString bookName;          // the title records get
    QList<Section> sections;
    std::optional<Failure> failure; // the file would be skipped, and why
};

namespace ImportPreviewing {
// Reads the file at path as the import would, with encoding (empty:
// declared or detected) and the rule.
ImportPreview preview(const QString &path, const QString &encoding, const SplitRule &rule);
}
