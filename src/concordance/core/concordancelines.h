#pragma once

#include "concordance.h"
#include "concordancequery.h"

#include <string_view>

// Context of one occurrence in UTF-8 content: up to width characters (code
// points, so a character outside the BMP counts once) on each side of the
// span. Tabs, line ends and other control characters read as blanks, so a
// line stays one line wherever it goes.
Concordance::Line concordanceLine(std::string_view content, LikeSpanFinder::Span span, int width);

// Adds a record of the result with its content (UTF-8, not NULL): its lines,
// and the record itself when it has any. resultRow is its row in the result
// list.
void addConcordanceRecord(Concordance &concordance, const ConcordanceQuery &query, Concordance::Record record,
                          std::string_view content);

// Adds a record that has the occurrences spans in its content (UTF-8): the
// record and a line for each span, while the concordance holds fewer than
// lineCap lines. Does not count the record among resultRecords.
void addConcordanceLines(Concordance &concordance, Concordance::Record record, std::string_view content,
                         const std::vector<LikeSpanFinder::Span> &spans, std::size_t lineCap);
