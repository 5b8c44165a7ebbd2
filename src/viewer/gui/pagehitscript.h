#pragma once

#include <QString>

// The script the record view runs in the loaded page, in a world of its own
// (the page's scripts neither see it nor it theirs). It defines tamvexHits:
//   locate(marks, token, pending)
//                         finds the page's inserted marks, given as
//                         [fontOrdinal, nested, text] per hit in document
//                         order, in one pass over the page's font elements,
//                         and keeps the ones found and visible. The work
//                         runs in slices of 50 ms, the count showing
//                         `pending` meanwhile. Returns {done, kept}: kept,
//                         once done, lists the indices of the hits kept,
//                         which from then on are the hits 0, 1, ...; when
//                         not done, "<token> located" on the console says
//                         that result() has it;
//   result()              {done, kept} of the last locate;
//   show(k, text)         draws hit k as the current hit, scrolls it into
//                         the middle of the view and sets the count to
//                         text; returns k;
//   setCount(text)        the count in a corner of the view where no text
//                         and no pointer is (it steps aside);
//   state()               what it drew, for tests.
// A click on the map shows that hit and says so on the console as
// "<token> <k>". Everything it draws lies in a closed shadow root on a layer
// of its own, put back when the page removes it: the page's elements and
// text stay as they are.
QString pageHitScript();
