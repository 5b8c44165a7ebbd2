#pragma once

#include "extendedqueryerror.h"

#include <QString>

// The reader's message for a malformed query with the place pointed at:
// the message, then the query, then a "^" under the character at the
// error's place (a wide East Asian character takes two columns, as a
// terminal shows it). Lines end with "\n".
QString extendedQueryErrorReport(const QString &trimmedQuery, const ExtendedQueryError &error);
