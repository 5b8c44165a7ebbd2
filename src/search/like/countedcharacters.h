#pragma once

// Whether a character counts between two occurrences (a proximity query's
// distance) and in the term index's places: characters outside Unicode's
// general categories P (punctuation), S (symbols), Z (separators: blanks,
// line breaks) and C (controls, format, surrogates, private use,
// unassigned). A character and its case folding always agree.
bool countsBetween(char32_t c);
