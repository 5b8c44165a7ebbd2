#pragma once

#include "concordanceexport.h"

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// Opens the dialog that exports a table (the concordance, the parallels)
// without waiting for it: Qt's own dialog with labels in the reader's
// language, starting in the reader's documents folder; its type list sets
// TSV or CSV and adds its extension to a name given without one. Accepting
// it calls chosen with the path and the form. The dialog deletes itself
// when closed.
QFileDialog *openExportDialog(QWidget *parent, const QString &title,
                              const std::function<void(const QString &path, ConcordanceFormat format)> &chosen);
