#include "LayoutBounds.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The one format of every character and paragraph end, if there is one.
std::optional<QTextCharFormat> OnlyFormat(const QTextDocument& document) {
    int only = -1;
    QTextCharFormat format;
    auto same = [&only, &format](int index, const QTextCharFormat& of) {
        if (only < 0) {
            only = index;
            format = of;
        }
        return index == only;
    };
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (!same(it.fragment().charFormatIndex(), it.fragment().charFormat()))
                return std::nullopt;
        const QTextBlock next = block.next();
        if (next.isValid() && !same(next.charFormatIndex(), next.charFormat()))
            return std::nullopt;
    }
    return format;
}

// What a text in one format, drawn in that format's own font, keeps the same on every line.
struct UniformText {
    QFont font;
    qreal widestSpaces;  // the widest run of spaces
    qreal rightOverhang; // the most a glyph reaches past its advance, which a line keeps free
};

bool RightToLeft(char32_t c) {
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
           direction == QChar::DirRLO || direction == QChar::DirRLI;
}

// The uniform measures of the document, when every character is drawn in the font of its one
// format, left to right, and none widens or moves a word by where it stands (a tab, a soft
// hyphen).
std::optional<UniformText> Uniform(const QTextDocument& document) {
    const std::optional<QTextCharFormat> format = OnlyFormat(document);
    if (!format)
        return std::nullopt;
    const QFont font = QFont(format->font(), document.documentLayout()->paintDevice())
                           .resolve(document.defaultFont());
    const QFontMetricsF metrics(font);
    // The font's own glyphs: the metrics would answer for the fonts that stand in for it too.
    const QRawFont glyphs = QRawFont::fromFont(font);
    QSet<char32_t> checked;
    qsizetype spaces = 0;
    qsizetype mostSpaces = 0;
    for (const char32_t c : document.toRawText().toUcs4()) {
        spaces = c == U' ' ? spaces + 1 : 0;
        mostSpaces = std::max(mostSpaces, spaces);
        if (c == U'\t' || c == U'\u00AD')
            return std::nullopt;
        if (c == QChar::ParagraphSeparator || checked.contains(c))
            continue;
        if (!glyphs.supportsCharacter(c) || RightToLeft(c))
            return std::nullopt;
        checked.insert(c);
    }
    return UniformText{font, static_cast<qreal>(mostSpaces) * metrics.horizontalAdvance(u' '),
                       std::max(0.0, -metrics.minRightBearing())};
}

// The runs of characters between spaces, each shaped once as the layout shapes it, with room
// for rounding and for a kerning against the space that follows: their widths in the layout
// are at most `widest`, and those of each paragraph add up to at least `paragraphs[i]`.
struct Words {
    qreal widest = 0;
    std::vector<qreal> paragraphs{0};
};

Words WordsOf(const QTextDocument& document, const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal room = 1 + 0.05 * metrics.height();
    const QString text = document.toRawText();
    QHash<QStringView, qreal> widths;
    Words words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool paragraphEnd = i == text.size() || text[i] == QChar::ParagraphSeparator;
        if (!paragraphEnd && text[i] != u' ')
            continue;
        const QStringView word = QStringView(text).mid(start, i - start);
        start = i + 1;
        if (!word.isEmpty()) {
            auto known = widths.constFind(word);
            if (known == widths.constEnd())
                known = widths.insert(word, metrics.horizontalAdvance(word.toString()));
            words.widest = std::max(words.widest, *known + room);
            words.paragraphs.back() += std::max(0.0, *known - room);
        }
        if (paragraphEnd && i < text.size())
            words.paragraphs.push_back(0);
    }
    return words;
}

} // namespace

bool StaysTallerWhenWider(const QTextDocument& document, qreal widerPageWidth, int height) {
    const std::optional<UniformText> uniform = Uniform(document);
    if (!uniform)
        return false;
    const qreal margin = document.documentMargin();
    // A line that a word overflows is as wide as the word: the page says how wide lines are.
    const qreal line = document.pageSize().width() - 2 * margin;
    const qreal widerLine = widerPageWidth - 2 * margin;
    qreal lineHeight = std::numeric_limits<qreal>::max();
    double widerLines = 0;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const int lines = layout->lineCount();
        if (lines == 0)
            return false;
        qreal words = 0;
        for (int i = 0; i < lines; ++i) {
            const QTextLine laidOut = layout->lineAt(i);
            if (laidOut.naturalTextWidth() > line)
                return false;
            words += laidOut.naturalTextWidth();
            lineHeight = std::min(lineHeight, laidOut.height());
        }
        const qreal movable = static_cast<qreal>(lines - 1) * uniform->widestSpaces;
        widerLines += std::max(1.0, std::ceil((words - movable) / widerLine - 1e-9));
    }
    // The first line starts below the top margin; the bottom margin is left out.
    return margin + widerLines * lineHeight > height + 1;
}

bool StaysWithinWhenNarrower(const QTextDocument& document, qreal narrowerPageWidth, int height) {
    const std::optional<UniformText> uniform = Uniform(document);
    if (!uniform)
        return false;
    const qreal margin = document.documentMargin();
    const qreal narrowerLine = narrowerPageWidth - 2 * margin;
    const qreal widestWord = WordsOf(document, uniform->font).widest;
    qreal lineHeight = 0;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (layout->lineCount() == 0)
            return false;
        for (int i = 0; i < layout->lineCount(); ++i)
            lineHeight = std::max(lineHeight, layout->lineAt(i).height());
    }
    if (widestWord + uniform->rightOverhang > narrowerLine)
        return false; // a word could run past its line
    // Every narrower line but a paragraph's last is fuller than this.
    const qreal fuller = narrowerLine - uniform->widestSpaces - widestWord - uniform->rightOverhang;
    if (fuller <= 0)
        return false;
    double narrowerLines = 0;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const int lines = layout->lineCount();
        qreal words = 0;
        for (int i = 0; i < lines; ++i)
            words += layout->lineAt(i).naturalTextWidth();
        const qreal movable = static_cast<qreal>(lines - 1) * uniform->widestSpaces;
        narrowerLines += std::floor((words + movable) / fuller) + 1;
    }
    return 2 * margin + narrowerLines * lineHeight <= height - 1;
}

bool StaysTallerThan(const QTextDocument& document, std::initializer_list<qreal> pageWidths,
                     int height) {
    const std::optional<UniformText> uniform = Uniform(document);
    if (!uniform)
        return false;
    const qreal margin = document.documentMargin();
    const QFontMetricsF metrics(uniform->font);
    const qreal lineHeight = metrics.ascent() + metrics.descent();
    const Words words = WordsOf(document, uniform->font);
    for (const qreal pageWidth : pageWidths) {
        const qreal line = pageWidth - 2 * margin;
        if (words.widest + uniform->rightOverhang > line)
            return false; // a word could run past its line
        double lines = 0;
        for (const qreal paragraph : words.paragraphs)
            lines += std::max(1.0, std::ceil(paragraph / line - 1e-9));
        // The first line starts below the top margin; the bottom margin is left out.
        if (margin + lines * lineHeight <= height + 1)
            return false;
    }
    return true;
}
