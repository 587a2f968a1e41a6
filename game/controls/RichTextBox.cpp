#include "RichTextBox.h"

#include "BgrColour.h"
#include "RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <vector>

namespace {

// The exact values set, kept beside the drawn ones.
constexpr int kExactSizeProperty = QTextFormat::UserProperty + 1;
constexpr int kOffsetTwipsProperty = QTextFormat::UserProperty + 2;

// Qt draws a size of 0 at the default size; this one shows nothing and takes no height.
constexpr double kSmallestDrawnPoints = 0.1;
constexpr double kTwipsPerPoint = 20.0;
constexpr double kPointsPerInch = 72.0;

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
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackColor(0x800000);
}

int32_t RichTextBox::length() const {
    return document()->characterCount() - 1;
}

QString RichTextBox::Text() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void RichTextBox::setText(const QString& text) {
    pending_.clear();
    closeEditBlock();
    document()->setPlainText(text);
    startAtTheBeginning();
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
}

int32_t RichTextBox::SelStart() const {
    return cursor_.selectionStart();
}

void RichTextBox::setSelStart(int32_t start) {
    openEditBlock();
    cursor_.setPosition(std::clamp(start, 0, length()));
}

int32_t RichTextBox::SelLength() const {
    return cursor_.selectionEnd() - cursor_.selectionStart();
}

void RichTextBox::setSelLength(int32_t length) {
    openEditBlock();
    const int32_t start = cursor_.selectionStart();
    const auto end =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{start} + length, start, this->length()));
    cursor_.setPosition(start);
    cursor_.setPosition(end, QTextCursor::KeepAnchor);
}

void RichTextBox::setSelText(const QString& text) {
    openEditBlock();
    applyPending(); // the positions of the pending values are about to move
    if (text.isEmpty())
        cursor_.removeSelectedText();
    else
        cursor_.insertText(text);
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
    return selectionValues().fontName;
}

void RichTextBox::setSelFontName(const QString& name) {
    changeEachRun([&name](CharValues& values) { values.fontName = name; });
}

double RichTextBox::SelFontSize() const {
    return selectionValues().points;
}

void RichTextBox::setSelFontSize(double points) {
    changeEachRun([points](CharValues& values) { values.points = points; });
}

double RichTextBox::SelCharOffset() const {
    return selectionValues().twips;
}

void RichTextBox::setSelCharOffset(double twips) {
    changeEachRun([twips](CharValues& values) { values.twips = twips; });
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
    if (!cursor_.hasSelection())
        return;
    openEditBlock();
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

void RichTextBox::setVisible(bool visible) {
    if (visible)
        closeEditBlock();
    QTextEdit::setVisible(visible);
}

int32_t RichTextBox::ScrollBarStyle() {
    closeEditBlock();
    // A hidden box gets its resize events only when it shows; its scroll bars would answer
    // for a viewport of the wrong size until then.
    // The box places its viewport, then the viewport's size sets the width the text wraps at.
    for (QWidget* widget : {static_cast<QWidget*>(this), viewport()}) {
        if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
            QResizeEvent resized(widget->size(), QSize());
            QCoreApplication::sendEvent(widget, &resized);
            widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
    }
    document()->documentLayout()->documentSize(); // finishes a layout left for later
    int32_t style = 0;
    if (verticalScrollBar()->isVisibleTo(this))
        style |= WS_VSCROLL;
    if (horizontalScrollBar()->isVisibleTo(this))
        style |= WS_HSCROLL;
    return style;
}

void RichTextBox::resizeEvent(QResizeEvent* event) {
    closeEditBlock();
    QTextEdit::resizeEvent(event);
}

bool RichTextBox::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint)
        closeEditBlock();
    return QTextEdit::viewportEvent(event);
}

void RichTextBox::openEditBlock() {
    if (editBlockOpen_)
        return;
    editBlockOpen_ = true;
    cursor_.beginEditBlock();
    QMetaObject::invokeMethod(this, &RichTextBox::closeEditBlock, Qt::QueuedConnection);
}

void RichTextBox::closeEditBlock() {
    if (!editBlockOpen_)
        return;
    applyPending();
    editBlockOpen_ = false;
    cursor_.endEditBlock();
}

// The format of the character at `position`; a paragraph end carries the format that the
// document keeps for the paragraph after it.
QTextCharFormat RichTextBox::formatAt(int32_t position) const {
    const QTextBlock block = document()->findBlock(position);
    if (position == block.position() + block.length() - 1)
        return block.next().isValid() ? block.next().charFormat() : block.charFormat();
    QTextCursor after(document());
    after.setPosition(position + 1);
    return after.charFormat();
}

// The format of the first selected character; with no selection, of the character before.
QTextCharFormat RichTextBox::selectionFormat() const {
    const int32_t start = cursor_.selectionStart();
    if (cursor_.hasSelection())
        return formatAt(start);
    return start > 0 ? formatAt(start - 1) : QTextCharFormat();
}

// The values of the first selected character; with no selection, of the character before.
RichTextBox::CharValues RichTextBox::selectionValues() const {
    const int32_t start = cursor_.selectionStart();
    if (cursor_.hasSelection())
        return valuesAt(start);
    return start > 0 ? valuesAt(start - 1) : valuesOf(QTextCharFormat());
}

RichTextBox::CharValues RichTextBox::valuesAt(int32_t position) const {
    const auto pending = pending_.find(position);
    return pending != pending_.end() ? pending->second : valuesOf(formatAt(position));
}

RichTextBox::CharValues RichTextBox::valuesOf(const QTextCharFormat& format) const {
    const QFont defaultFont = document()->defaultFont();
    CharValues values;
    const QStringList families = format.fontFamilies().toStringList();
    values.fontName = families.isEmpty() ? defaultFont.family() : families.first();
    if (format.hasProperty(kExactSizeProperty))
        values.points = format.doubleProperty(kExactSizeProperty);
    else if (format.hasProperty(QTextFormat::FontPointSize))
        values.points = format.fontPointSize();
    else
        values.points = defaultFont.pointSizeF();
    values.twips = format.doubleProperty(kOffsetTwipsProperty);
    return values;
}

// The properties that draw `values`: the font, the nearest size Qt draws, and the offset as
// the percentage of the character's own line height that the layout takes.
QTextCharFormat RichTextBox::drawnFormat(const QTextCharFormat& current,
                                         const CharValues& values) const {
    const double drawnPoints = std::max(values.points, kSmallestDrawnPoints);
    QTextCharFormat drawn;
    drawn.setFontFamilies(QStringList{values.fontName});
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
    font.setFamilies({values.fontName});
    font.setPointSizeF(drawnPoints);
    const double offsetPixels = values.twips / kTwipsPerPoint * logicalDpiY() / kPointsPerInch;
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

// Applies `change` to the values of every selected character. The new values wait in
// pending_ until the edit block closes, and then go into the document a stretch of equal
// characters at a time: merging a format into the document character by character is what a
// shrink step would otherwise spend its time on.
template <typename Change> void RichTextBox::changeEachRun(Change change) {
    if (!cursor_.hasSelection())
        return;
    openEditBlock();
    const int32_t end = cursor_.selectionEnd();
    for (int32_t position = cursor_.selectionStart(); position < end; ++position) {
        const auto pending = pending_.find(position);
        if (pending != pending_.end()) {
            change(pending->second);
            continue;
        }
        const QTextCharFormat format = formatAt(position);
        const CharValues before = valuesOf(format);
        CharValues values = before;
        change(values);
        // Characters already drawn from these very values need no change.
        if (values != before || !format.hasProperty(kExactSizeProperty))
            pending_.emplace(position, values);
    }
}

void RichTextBox::applyPending() {
    QTextCursor range(document());
    auto run = pending_.begin();
    while (run != pending_.end()) {
        const QTextCharFormat format = formatAt(run->first);
        auto next = std::next(run);
        int32_t to = run->first + 1;
        while (next != pending_.end() && next->first == to && next->second == run->second &&
               formatAt(to) == format) {
            ++to;
            ++next;
        }
        range.setPosition(run->first);
        range.setPosition(to, QTextCursor::KeepAnchor);
        const QTextCharFormat drawn = drawnFormat(format, run->second);
        range.mergeCharFormat(drawn);
        // An empty line is drawn in the format of the paragraph end before it; the empty line
        // that a text begins with has none before it and takes the format of its own end.
        if (run->first == 0 && document()->firstBlock().length() == 1) {
            range.setPosition(0);
            range.mergeBlockCharFormat(drawn);
        }
        run = next;
    }
    pending_.clear();
}
