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
// The estimated height from which a text's words, spaces left out, may show that it overflows.
constexpr double WordsShowOverflowing = 1.3;

} // namespace

void RichTextBox::setVisible(bool visible) {
    if (visible) {
        closeEditBlock();
        layOutHeldText();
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
    if (!heldPageSize_ && document()->documentLayout()->documentSize() != followedSize_)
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
// told that its size stayed, so that its scroll bars follow without a new layout. A text that
// waits for its layout at the viewport's width waits on; a box resized meanwhile lays it out.
void RichTextBox::deliverPendingResizes() {
    if (testAttribute(Qt::WA_PendingResizeEvent))
        layOutHeldText();
    for (QWidget* widget : {static_cast<QWidget*>(this), viewport()}) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        const qreal pageWidth =
            heldPageSize_ ? heldPageSize_->width() : document()->pageSize().width();
        const bool laidOut = widget == viewport() && pageWidth == widget->width();
        if (laidOut && heldPageSize_)
            continue; // it learns its size once the text is laid out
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

// Lays out the text that waited, unless it can wait on: see keepsOverflowing.
void RichTextBox::releaseLayout() {
    if (heldPageSize_ && document()->pageSize().isNull() && keepsOverflowing(*heldPageSize_))
        return;
    layOutHeldText();
}

// Lays out the text that waited, at the page size it waited for or at the other width.
void RichTextBox::layOutHeldText() {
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

// A hidden box whose text plainly overflows lays it out, after each shrink step too, only to
// find the vertical scroll bar shown, and only that one: for a new text at the full width and
// again beside the bar, for a shrunk one beside the bar. When the text's words alone show that
// it overflows at each of these widths, with no word wider than its line, the box shows that
// bar (it may already) and the layout waits: for the next change, for the box to show, or for
// anything else that needs it.
bool RichTextBox::keepsOverflowing(QSizeF pageSize) {
    if (!mayChooseItsWidth(pageSize) || estimatedHeights(pageSize.width()) < WordsShowOverflowing)
        return false;
    const bool barShown = verticalScrollBar()->isVisibleTo(this);
    const qreal besideTheBar =
        barShown ? pageSize.width() : pageSize.width() - verticalScrollBar()->sizeHint().width();
    if (!StaysTallerThan(*document(), {besideTheBar, pageSize.width()}, viewport()->height()))
        return false;
    if (!barShown) {
        holdScrollBars(true);
        releaseScrollBars();
        heldPageSize_ = QSizeF(viewport()->width(), pageSize.height());
    }
    return true;
}

// A hidden box with no horizontal bar, whose text waits for the viewport's width, may choose
// the width its vertical bar leaves before laying the text out.
bool RichTextBox::mayChooseItsWidth(const QSizeF& pageSize) const {
    return !isVisible() && !horizontalScrollBar()->isVisibleTo(this) &&
           pageSize.width() == viewport()->width();
}

// Lays the text out whole at `pageSize`, as an edit lays out what it changes, without the
// scroll bars following yet.
void RichTextBox::layOutQuietly(const QSizeF& pageSize) {
    const QSignalBlocker quiet(document()->documentLayout());
    document()->setPageSize(pageSize);
    document()->documentLayout()->documentSize();
}

// The scroll bars take up the document's size, as after an edit. A viewport that the text is
// laid out to the width of has then had the resize it was owed.
void RichTextBox::followDocumentSize() {
    // The size followed, unless the scroll bars coming or going lay the text out anew, in
    // steps, and report the size of the first steps.
    followedSize_ = document()->documentLayout()->documentSize();
    QResizeEvent sameSize(viewport()->size(), viewport()->size());
    QCoreApplication::sendEvent(viewport(), &sameSize);
    if (document()->pageSize().width() == viewport()->width())
        viewport()->setAttribute(Qt::WA_PendingResizeEvent, false);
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
    if (!mayChooseItsWidth(pageSize))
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
    releaseScrollBars();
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

// The scroll bars come and go as the text needs them.
void RichTextBox::releaseScrollBars() {
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    for (FontSample& sample : fontSamples_)
        if (sample.font == sized)
            return sample;
    return fontSamples_.emplace_back(sized, viewport());
}

RichTextBox::FontSample::FontSample(const QFont& font, const QPaintDevice* device)
    : font(font), metrics(font, device), averageAdvance(metrics.averageCharWidth()),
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
