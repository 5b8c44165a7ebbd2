#pragma once

#include "concordance.h"
#include "concordancequery.h"

#include <string_view>

// Adds a record of the result with its content (UTF-8, not NULL): its lines,
// and the record itself when it has any. resultRow is its row in the result
// list.
void addConcordanceRecord(Concordance &concordance, const ConcordanceQuery &query, Concordance::Record record,
                          std::string_view content);

// Adds a record that has the occurrences spans in its content (UTF-8): the
// record, holding the context of its occurrences (heldWidth characters,
// code points, each side; a character outside the BMP counts once), and a
// line for each span that shows width characters of it, while the
// concordance holds fewer than lineCap lines. Tabs, line ends and other
// control characters read as blanks, so a line stays one line wherever it
// goes. Does not count the record among resultRecords.
void addConcordanceLines(Concordance &concordance, Concordance::Record record, std::string_view content,
                         const std::vector<LikeSpanFinder::Span> &spans, std::size_t lineCap);

// Makes every line show width characters each side, cut from what the
// records hold: the lines a read at that width makes, without reading
// again. A width beyond heldWidth shows heldWidth.
void resliceConcordance(Concordance &concordance, int width);
