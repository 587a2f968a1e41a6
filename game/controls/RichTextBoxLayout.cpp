// When and at what width the rich text box lays its text out, and how its scroll bars follow.
#include "LayoutBounds.h"
#include "RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <utility>

namespace {

// The pixel size at which a font's advances are measured for estimates.
constexpr int SamplePixels = 100;
// Estimated heights, against the viewport's, beyond which a text plainly overflows or within
// which it plainly fits; the estimate fills every line to the last pixel, a layout does not.
constexpr double PlainlyOverflowing = 1.15;
constexpr double PlainlyFitting = 0.75;

} // namespace

void RichTextBox::setVisible(bool visible) {
    if (visible) {
        closeEditBlock();
        deliverPendingResizes();
    }
    QTextEdit::setVisible(visible);
}

int32_t RichTextBox::ScrollBarStyle() {
    closeEditBlock();
    deliverPendingResizes();
    // A long text of many paragraphs is laid out in steps: its scroll bars follow what the
    // first steps found, and the rest of its size only in a later turn of the event loop.
    // The style answers for the whole text, as the box shows it once that turn has come.
    if (document()->documentLayout()->documentSize() != followedSize_)
        followDocumentSize();
    int32_t style = 0;
    if (verticalScrollBar()->isVisibleTo(this))
        style |= WS_VSCROLL;
    if (horizontalScrollBar()->isVisibleTo(this))
        style |= WS_HSCROLL;
    return style;
}

// A hidden box gets its resize events only when it shows; its scroll bars would answer for a
// viewport of the wrong size until then. The box places its viewport, then the viewport's size
// sets the width the text wraps at: a viewport whose text is already laid out at its width is
// told that its size stayed, so that its scroll bars follow without a new layout.
void RichTextBox::deliverPendingResizes() {
    for (QWidget* widget : {static_cast<QWidget*>(this), viewport()}) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        const bool laidOut =
            widget == viewport() && document()->pageSize().width() == widget->width();
        QResizeEvent resized(widget->size(), laidOut ? widget->size() : QSize());
        QCoreApplication::sendEvent(widget, &resized);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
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
    // Values set in a hidden box that shows its vertical scroll bar are laid out once the box
    // has chosen a width (see layOutAtTheOtherWidth).
    if (pendingFrom_ < pendingTo_ && !isVisible() && verticalScrollBar()->isVisibleTo(this))
        holdLayout();
    applyPending();
    endEditBlock();
    releaseLayout();
}

void RichTextBox::endEditBlock() {
    if (!editBlockOpen_)
        return;
    editBlockOpen_ = false;
    cursor_.endEditBlock();
}

// A null page size keeps the document from laying out the text that replaces the old one.
void RichTextBox::holdLayout() {
    if (heldPageSize_ || document()->pageSize().isNull())
        return;
    heldPageSize_ = document()->pageSize();
    document()->setPageSize(QSizeF(0, 0));
}

// Lays out the text that waited, at the page size it waited for or at the other width.
void RichTextBox::releaseLayout() {
    if (!heldPageSize_)
        return;
    const QSizeF pageSize = *std::exchange(heldPageSize_, std::nullopt);
    if (!document()->pageSize().isNull())
        return; // the box has been laid out at a new size meanwhile
    if (!layOutAtTheOtherWidth(pageSize)) {
        layOutQuietly(pageSize);
        followDocumentSize();
    }
}

// Lays the text out whole at `pageSize`, as an edit lays out what it changes, without the
// scroll bars following yet.
void RichTextBox::layOutQuietly(const QSizeF& pageSize) {
    const QSignalBlocker quiet(document()->documentLayout());
    document()->setPageSize(pageSize);
    document()->documentLayout()->documentSize();
}

// The scroll bars take up the document's size, as after an edit.
void RichTextBox::followDocumentSize() {
    QResizeEvent sameSize(viewport()->size(), viewport()->size());
    QCoreApplication::sendEvent(viewport(), &sameSize);
    followedSize_ = document()->documentLayout()->documentSize();
    viewport()->update();
}

// When a hidden box's vertical scroll bar comes or goes, the box lays its text out at the
// width it had, and again at the other one: a new text that overflows at the full width goes
// beside the bar, a shrunk text that fits beside the bar goes to the full width. When the text
// plainly does so, the box lays it out at the other width at once, and keeps that layout when
// its lines show that the first one would have moved the bar; the scroll bars then follow from
// the other width as they would have. Otherwise it lays the text out at the width it had, and
// the scroll bars follow from there. Returns false, having changed nothing, when the box does
// not try.
bool RichTextBox::layOutAtTheOtherWidth(const QSizeF& pageSize) {
    if (isVisible() || horizontalScrollBar()->isVisibleTo(this) ||
        pageSize.width() != viewport()->width())
        return false;
    const bool barShown = verticalScrollBar()->isVisibleTo(this);
    const qreal bar = verticalScrollBar()->sizeHint().width();
    if (barShown ? !plainlyFits(pageSize.width() + bar) : !plainlyOverflows(pageSize.width()))
        return false;
    holdScrollBars(!barShown);
    layOutQuietly(QSizeF(viewport()->width(), pageSize.height()));
    if (!wouldHaveMovedTheBar(barShown, pageSize.width())) {
        holdScrollBars(barShown);
        layOutQuietly(pageSize);
    }
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    followDocumentSize();
    return true;
}

// Whether the text, now laid out at the other width, would have overflowed at `pageWidth`
// (when the bar was not shown) or fitted there (when it was).
bool RichTextBox::wouldHaveMovedTheBar(bool barShown, qreal pageWidth) const {
    const int height = viewport()->height();
    if (!barShown)
        return StaysTallerWhenWider(*document(), pageWidth, height);
    const QSize size = document()->documentLayout()->documentSize().toSize();
    return size.width() <= viewport()->width() && size.height() <= height &&
           StaysWithinWhenNarrower(*document(), pageWidth, height);
}

// Places the scroll bars, the vertical one shown or not and the horizontal one not, and the
// viewport beside them, as a hidden box places them when it is resized.
void RichTextBox::holdScrollBars(bool vertical) {
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QResizeEvent sameSize(size(), size());
    QCoreApplication::sendEvent(this, &sameSize);
}

// An estimate of the text's height against the viewport's, from the advances of its characters
// in the font of its first one, as if its lines were filled to the last pixel.
double RichTextBox::estimatedHeights(qreal pageWidth) const {
    const QFont font = formatAt(0).font().resolve(document()->defaultFont());
    FontSample& sample = sampleOf(font);
    std::array<int, 256> latin1{};
    qsizetype others = 0;
    for (const QChar c : document()->toRawText()) {
        if (c.unicode() < latin1.size())
            ++latin1[c.unicode()];
        else
            ++others;
    }
    qreal width = static_cast<qreal>(others) * sample.averageAdvance;
    for (size_t c = 0; c < latin1.size(); ++c)
        if (latin1[c] > 0)
            width += latin1[c] * sample.advance(static_cast<char16_t>(c));
    const qreal scale = font.pointSizeF() * logicalDpiY() / PointsPerInch / SamplePixels;
    const qreal lineWidth = pageWidth - 2 * document()->documentMargin();
    return width * scale / lineWidth * sample.lineSpacing * scale / viewport()->height();
}

// Metrics of the font at one size, measured once, which scale to its other sizes.
RichTextBox::FontSample& RichTextBox::sampleOf(const QFont& font) const {
    QFont sized = font;
    sized.setPixelSize(SamplePixels);
    const QString key = sized.key();
    auto known = fontSamples_.find(key);
    if (known == fontSamples_.end())
        known = fontSamples_.emplace(key, sized, viewport());
    return *known;
}

RichTextBox::FontSample::FontSample(const QFont& font, const QPaintDevice* device)
    : metrics(font, device), averageAdvance(metrics.averageCharWidth()),
      lineSpacing(metrics.lineSpacing()) {
    latin1Advances.fill(-1);
}

qreal RichTextBox::FontSample::advance(char16_t c) {
    qreal& known = latin1Advances[c];
    if (known < 0)
        known = metrics.horizontalAdvance(QChar(c));
    return known;
}

bool RichTextBox::plainlyOverflows(qreal pageWidth) const {
    return length() > 0 && estimatedHeights(pageWidth) > PlainlyOverflowing;
}

// A font set in pixels rather than points gives no estimate.
bool RichTextBox::plainlyFits(qreal pageWidth) const {
    if (length() == 0)
        return false;
    const double heights = estimatedHeights(pageWidth);
    return heights > 0 && heights < PlainlyFitting;
}
