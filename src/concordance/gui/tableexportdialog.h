#pragma once

#include "concordanceexport.h"

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// Opens the export dialog of a table (the concordance's lines, the
// distribution's folders) without waiting for it: it starts in the reader's
// documents folder, its type list sets the form (TSV or CSV) and adds its
// extension to a name given without one; accepting it calls write with the
// path and the form chosen. The dialog deletes itself when closed.
QFileDialog *openTableExportDialog(QWidget *parent, const QString &title,
                                   const std::function<void(const QString &path, ConcordanceFormat chosen)> &write);
