#pragma once

#include <QString>

class VariantTable;

// The extended query language on the command line ("--extended"): each
// reads the query as the window's extended switch does; a malformed query
// is told on standard error with its place, and the command ends with 2.
int extendedStatement(const QString &query, const VariantTable *variants);
int extendedSearch(const QString &query, const QString &programFolder, const VariantTable *variants);
int extendedKwic(const QString &query, const QString &programFolder, int width, const VariantTable *variants);
