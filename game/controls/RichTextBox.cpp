#include "RichTextBox.h"

#include "BgrColour.h"
#include "RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <algorithm>

namespace {

// The exact values set, kept beside the drawn ones.
constexpr int kExactSizeProperty = QTextFormat::UserProperty + 1;
constexpr int kOffsetTwipsProperty = QTextFormat::UserProperty + 2;

// Qt draws a size of 0 at the default size; this one shows nothing and takes no height.
constexpr double kSmallestDrawnPoints = 0.1;
constexpr double kTwipsPerPoint = 20.0;

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent), cursor_(document()) {
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    releaseScrollBars();
    setBackColor(0x800000);
    // The size the scroll bars last followed: what the layout reported, even of a text it had
    // laid out only in part.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) { followedSize_ = size; });
}

int32_t RichTextBox::length() const {
    return length_;
}

QString RichTextBox::Text() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// The old text goes without being laid out, and the new one is laid out once, with the formats
// that the members give it, when the edit block that this opens closes.
void RichTextBox::setText(const QString& text) {
    holdLayout();
    pendingFrom_ = pendingTo_ = 0;
    endEditBlock();
    document()->setPlainText(text);
    length_ = document()->characterCount() - 1;
    states_.assign(static_cast<size_t>(length_), stateOf(QTextCharFormat()));
    startAtTheBeginning();
    openEditBlock();
}

// The document's formats go in through the members, as the program's own would, so that the
// box keeps their exact values.
void RichTextBox::setTextRTF(const QString& text) {
    const std::optional<RtfText> rich = ReadRtf(text);
    if (!rich) {
        setText(text);
        return;
    }
    setText(rich->text);
    for (const RtfRun& run : rich->runs) {
        setSelStart(static_cast<int32_t>(run.start));
        setSelLength(static_cast<int32_t>(run.length));
        const RtfFormat& format = run.format;
        if (format.fontName)
            setSelFontName(*format.fontName);
        setSelFontSize(format.points);
        setSelCharOffset(format.offsetTwips);
        if (format.colour)
            setSelColor(*format.colour);
        setSelBold(format.bold);
        setSelItalic(format.italic);
        setSelUnderline(format.underline);
        setSelStrikeThru(format.strikeThrough);
    }
    setSelStart(0);
}

// A new text shows from its first line and column; the editor's own cursor would otherwise
// stay behind the inserted text and scroll the box to its end.
void RichTextBox::startAtTheBeginning() {
    cursor_ = QTextCursor(document());
    setTextCursor(cursor_);
    selStart_ = selLength_ = 0;
}

int32_t RichTextBox::SelStart() const {
    return selStart_;
}

void RichTextBox::setSelStart(int32_t start) {
    selStart_ = std::clamp(start, 0, length());
    selLength_ = 0;
}

int32_t RichTextBox::SelLength() const {
    return selLength_;
}

void RichTextBox::setSelLength(int32_t length) {
    const auto end = std::clamp<int64_t>(int64_t{selStart_} + length, selStart_, this->length());
    selLength_ = static_cast<int32_t>(end - selStart_);
}

void RichTextBox::setSelText(const QString& text) {
    openEditBlock();
    applyPending(); // the positions of the pending values are about to move
    cursor_.setPosition(selStart_);
    cursor_.setPosition(selStart_ + selLength_, QTextCursor::KeepAnchor);
    if (text.isEmpty())
        cursor_.removeSelectedText();
    else
        cursor_.insertText(text);
    const auto from = states_.begin() + selStart_;
    states_.erase(from, from + selLength_);
    // Inserted characters take the format of the text around them.
    const int32_t inserted = document()->characterCount() - 1 - (length_ - selLength_);
    std::vector<CharState> added;
    for (int32_t k = 0; k < inserted; ++k)
        added.push_back(stateOf(formatAt(selStart_ + k)));
    states_.insert(states_.begin() + selStart_, added.begin(), added.end());
    length_ = static_cast<int32_t>(states_.size());
    selStart_ = cursor_.position();
    selLength_ = 0;
}

uint32_t RichTextBox::SelColor() const {
    const QTextCharFormat format = selectionFormat();
    return toBgr(format.hasProperty(QTextFormat::ForegroundBrush)
                     ? format.foreground().color()
                     : palette().color(QPalette::Text));
}

void RichTextBox::setSelColor(uint32_t colour) {
    QTextCharFormat format;
    format.setForeground(fromBgr(colour));
    mergeIntoSelection(format);
}

QString RichTextBox::SelFontName() const {
    return fontNames_[selectionValues().font];
}

void RichTextBox::setSelFontName(const QString& name) {
    const uint16_t font = fontIndex(name);
    changeValues([font](CharValues& values) { values.font = font; });
}

double RichTextBox::SelFontSize() const {
    return selectionValues().points;
}

void RichTextBox::setSelFontSize(double points) {
    changeValues([points](CharValues& values) { values.points = points; });
}

double RichTextBox::SelCharOffset() const {
    return selectionValues().twips;
}

void RichTextBox::setSelCharOffset(double twips) {
    changeValues([twips](CharValues& values) { values.twips = twips; });
}

bool RichTextBox::SelBold() const {
    return selectionFormat().fontWeight() >= QFont::Bold;
}

void RichTextBox::setSelBold(bool bold) {
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeIntoSelection(format);
}

bool RichTextBox::SelItalic() const {
    return selectionFormat().fontItalic();
}

void RichTextBox::setSelItalic(bool italic) {
    QTextCharFormat format;
    format.setFontItalic(italic);
    mergeIntoSelection(format);
}

bool RichTextBox::SelUnderline() const {
    return selectionFormat().fontUnderline();
}

void RichTextBox::setSelUnderline(bool underline) {
    QTextCharFormat format;
    format.setFontUnderline(underline);
    mergeIntoSelection(format);
}

bool RichTextBox::SelStrikeThru() const {
    return selectionFormat().fontStrikeOut();
}

void RichTextBox::setSelStrikeThru(bool strikeThru) {
    QTextCharFormat format;
    format.setFontStrikeOut(strikeThru);
    mergeIntoSelection(format);
}

void RichTextBox::mergeIntoSelection(const QTextCharFormat& format) {
    if (selLength_ == 0)
        return;
    openEditBlock();
    cursor_.setPosition(selStart_);
    cursor_.setPosition(selStart_ + selLength_, QTextCursor::KeepAnchor);
    cursor_.mergeCharFormat(format);
}

uint32_t RichTextBox::BackColor() const {
    return backColor_;
}

void RichTextBox::setBackColor(uint32_t colour) {
    backColor_ = colour;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, fromBgr(colour));
    setPalette(colours);
}

void RichTextBox::Refresh() {
    ScrollBarStyle();
    viewport()->repaint();
}

WindowHandle RichTextBox::hwnd() const {
    return WindowHandle{this};
}

// The format of the character at `position`; a paragraph end carries the format that the
// document keeps for the paragraph after it.
QTextCharFormat RichTextBox::formatAt(int32_t position) const {
    const QTextBlock block = document()->findBlock(position);
    if (position == block.position() + block.length() - 1)
        return block.next().isValid() ? block.next().charFormat() : block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(position))
            return it.fragment().charFormat();
    return block.charFormat();
}

// The format of the first selected character; with no selection, of the character before.
QTextCharFormat RichTextBox::selectionFormat() const {
    if (selLength_ > 0)
        return formatAt(selStart_);
    return selStart_ > 0 ? formatAt(selStart_ - 1) : QTextCharFormat();
}

// `values` with the document's default font and size where they leave them open: those of a
// character that no member has set.
inline RichTextBox::CharValues RichTextBox::resolved(const CharValues& values) const {
    return values.font != 0 && values.hasPoints ? values : withDefaults(values);
}

RichTextBox::CharValues RichTextBox::withDefaults(const CharValues& values) const {
    CharValues explicitValues = values;
    const QFont defaultFont = document()->defaultFont();
    if (values.font == 0)
        explicitValues.font = fontIndex(defaultFont.family());
    if (!values.hasPoints) {
        explicitValues.hasPoints = true;
        explicitValues.points = defaultFont.pointSizeF();
    }
    return explicitValues;
}

// The values of the first selected character; with no selection, of the character before.
RichTextBox::CharValues RichTextBox::selectionValues() const {
    if (selLength_ > 0)
        return resolved(states_[selStart_].values);
    return resolved(selStart_ > 0 ? states_[selStart_ - 1].values : CharValues{});
}

uint16_t RichTextBox::fontIndex(const QString& name) const {
    const auto known = std::find(fontNames_.begin() + 1, fontNames_.end(), name);
    if (known != fontNames_.end())
        return static_cast<uint16_t>(known - fontNames_.begin());
    fontNames_.push_back(name);
    return static_cast<uint16_t>(fontNames_.size() - 1);
}

// What the members read for a character in `format`, which the document drew from values set
// through them only if it carries the exact size.
RichTextBox::CharState RichTextBox::stateOf(const QTextCharFormat& format) const {
    CharState state;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        state.values.font = fontIndex(families.first());
    state.drawn = format.hasProperty(kExactSizeProperty);
    if (state.drawn || format.hasProperty(QTextFormat::FontPointSize)) {
        state.values.hasPoints = true;
        state.values.points =
            state.drawn ? format.doubleProperty(kExactSizeProperty) : format.fontPointSize();
    }
    state.values.twips = format.doubleProperty(kOffsetTwipsProperty);
    return state;
}

// The properties that draw `values`: the font, the nearest size Qt draws, and the offset as
// the percentage of the character's own line height that the layout takes.
QTextCharFormat RichTextBox::drawnFormat(const QTextCharFormat& current,
                                         const CharValues& values) const {
    const double drawnPoints = std::max(values.points, kSmallestDrawnPoints);
    QTextCharFormat drawn;
    drawn.setFontFamilies(QStringList{fontNames_[values.font]});
    drawn.setFontPointSize(drawnPoints);
    drawn.setProperty(kExactSizeProperty, values.points);
    drawn.setProperty(kOffsetTwipsProperty, values.twips);

    drawn.setBaselineOffset(values.twips == 0 ? 0.0
                                              : baselinePercent(current, values, drawnPoints));
    return drawn;
}

// The offset as the percentage of the character's own line height that the layout takes.
double RichTextBox::baselinePercent(const QTextCharFormat& current, const CharValues& values,
                                    double drawnPoints) const {
    QFont font = current.font().resolve(document()->defaultFont());
    font.setFamilies({fontNames_[values.font]});
    font.setPointSizeF(drawnPoints);
    const double offsetPixels = values.twips / kTwipsPerPoint * logicalDpiY() / PointsPerInch;
    // A font too small to draw has no height; its offset is then 0, never 0/0 (a NaN in a
    // format makes every format unequal to every other and the document's format list grow).
    const double height = lineHeight(font);
    return height > 0 ? 100.0 * offsetPixels / height : 0.0;
}

// Font metrics are costly to make and a text uses few fonts, so their heights are kept.
double RichTextBox::lineHeight(const QFont& font) const {
    const QString key = font.key();
    auto known = lineHeights_.constFind(key);
    if (known == lineHeights_.constEnd())
        known = lineHeights_.insert(key, QFontMetricsF(font).height());
    return *known;
}

// Applies `change` to the values of every selected character. The new values wait in states_
// until the edit block closes, and then go into the document a stretch of equal characters at
// a time: merging a format into the document character by character is what a shrink step
// would otherwise spend its time on.
template <typename Change> void RichTextBox::changeValues(Change change) {
    if (selLength_ == 0)
        return;
    openEditBlock();
    const int32_t end = selStart_ + selLength_;
    for (int32_t position = selStart_; position < end; ++position) {
        CharState& state = states_[position];
        const CharValues before = resolved(state.values);
        CharValues values = before;
        change(values);
        // Characters already drawn from these very values need no change.
        if (state.pending || values != before || !state.drawn) {
            state.values = values;
            state.pending = true;
        }
    }
    const bool nonePending = pendingFrom_ >= pendingTo_;
    pendingFrom_ = nonePending ? selStart_ : std::min(pendingFrom_, selStart_);
    pendingTo_ = nonePending ? end : std::max(pendingTo_, end);
}

// The stretches of one format that cover the characters from `from` to `to`, in order.
std::vector<RichTextBox::FormatRun> RichTextBox::formatRuns(int32_t from, int32_t to) const {
    std::vector<FormatRun> runs;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            runs.push_back({fragment.position() + fragment.length(), fragment.charFormatIndex(),
                            fragment.charFormat()});
        }
        const QTextBlock next = block.next();
        if (next.isValid())
            runs.push_back({next.position(), next.charFormatIndex(), next.charFormat()});
    }
    return runs;
}

void RichTextBox::applyPending() {
    if (pendingFrom_ >= pendingTo_)
        return;
    const std::vector<FormatRun> runs = formatRuns(pendingFrom_, pendingTo_);
    auto run = runs.begin();
    auto runAt = [&run](int32_t position) {
        while (run->end <= position)
            ++run;
        return run;
    };
    QTextCursor range(document());
    int32_t from = pendingFrom_;
    while (from < pendingTo_) {
        if (!states_[from].pending) {
            ++from;
            continue;
        }
        const auto first = runAt(from);
        const CharValues& values = states_[from].values;
        int32_t to = from + 1;
        while (to < pendingTo_ && states_[to].pending && states_[to].values == values &&
               runAt(to)->index == first->index)
            ++to;
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        const QTextCharFormat drawn = drawnFormat(first->format, values);
        range.mergeCharFormat(drawn);
        // An empty line is drawn in the format of the paragraph end before it; the empty line
        // that a text begins with has none before it and takes the format of its own end.
        if (from == 0 && document()->firstBlock().length() == 1) {
            range.setPosition(0);
            range.mergeBlockCharFormat(drawn);
        }
        for (int32_t k = from; k < to; ++k) {
            states_[k].drawn = true;
            states_[k].pending = false;
        }
        from = to;
    }
    pendingFrom_ = pendingTo_ = 0;
}
