#pragma once

#include <QTextDocument>
#include <initializer_list>

// What the lines of a document, laid out at its page width, tell about its height at another
// page width without laying it out again.
//
// When every character has one format and is drawn in that format's own font, all lines have
// one height. The lines of a paragraph are broken greedily at the width available, so a wider
// page never needs more lines than a narrower one, and each wider line holds at most its width
// of words and the spaces between them: the words and spaces of a paragraph's narrower lines,
// less one run of spaces for each line break that may move, need at least that many wider lines.
//
// Returns true when the document would be taller than `height` pixels (as its size is rounded
// to whole pixels) also at `widerPageWidth`; false when that cannot be told this way: a second
// format, a character the font lacks, a tab or soft hyphen, a word wider than its line, or too
// few lines.
bool StaysTallerWhenWider(const QTextDocument& document, qreal widerPageWidth, int height);

// The other way round: when the lines of a paragraph are broken at a narrower width, each line
// but the last is fuller than that width less a run of spaces and the next word (the widest
// word, shaped on its own as the layout shapes it), which bounds the number of narrower lines
// from above.
//
// Returns true when the document would be no taller than `height` pixels, with no word wider
// than its line, also at `narrowerPageWidth`; false when that cannot be told this way (as above,
// or text written right to left).
bool StaysWithinWhenNarrower(const QTextDocument& document, qreal narrowerPageWidth, int height);

// Without laying it out: the words of each paragraph, each shaped once as the layout shapes it,
// fill at least so many lines of the page's width, each line at least as high as the font.
//
// Returns true when the document, laid out at each of `pageWidths`, would be taller than
// `height` pixels, with no word wider than its line; false when that cannot be told this way
// (as above).
bool StaysTallerThan(const QTextDocument& document, std::initializer_list<qreal> pageWidths,
                     int height);
