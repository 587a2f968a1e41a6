#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QTextCursor>
#include <QTextEdit>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// The box's window handle, as the style query takes it.
struct WindowHandle {
    const QWidget* widget = nullptr;
};

constexpr int32_t GWL_STYLE = -16;
constexpr int32_t WS_HSCROLL = 0x100000;
constexpr int32_t WS_VSCROLL = 0x200000;

// Window style of a rich text box: WS_VSCROLL / WS_HSCROLL are set exactly while the box
// shows that scroll bar, also while the box is hidden. Other indexes answer 0.
int32_t GetWindowLongA(WindowHandle handle, int32_t index);

// The rich text box the game shows its question and answers in. Font name, size, colour and
// character offset belong to each character; a member set applies to every selected character,
// one read while one character is selected gives that character's value.
// Colours are 0xBBGGRR. Sizes are points and offsets twips, kept exactly as set.
//
// Set up as the game screen wants its boxes: flat, no border, navy, several lines wrapping at
// words at the right edge (a word longer than a line runs past it), each scroll bar shown
// only while the text does not fit. The box takes no focus and no typing; only the program
// writes to it.
//
// Text reads one character per position; a line break ("\n", "\r\n" or "\r" as set) is one
// position and reads back as "\n".
//
// TextRTF replaces the whole content. A text that begins with "{\rtf" and reads as RTF (see
// RtfReader.h) shows its text and character formatting, with the sizes and offsets it gives
// kept exactly like those set through the members; every other text, malformed RTF included,
// shows as the characters it is, never read as HTML or any other markup.
//
// Drawing: a size below 0.1 point (0 included) is drawn at 0.1 point, which shows nothing and
// takes no height, while SelFontSize still reads back the size set. An offset is drawn as a
// raise or lowering of the glyph by that many twips (20 to the point).
//
// Selection walks set members character by character; to keep them cheap the box keeps the
// values of every character (font, size, offset) beside the document and reads them from
// there, holds one edit block open while members are set, and closes it before anything that
// needs the layout: the style query, Refresh, showing, painting, resizing, and a return to the
// event loop. The values set go into the document when the block closes, a stretch of equal
// characters at a time. A new text is not laid out until then either.
//
// Layouts (RichTextBoxLayout.cpp): a hidden box whose vertical scroll bar comes or goes would
// lay its text out at both widths; where the lines of one layout show how the other would
// have ended (see LayoutBounds.h), the box lays the text out once, at the width where its
// scroll bars end. Its style bits and layout are those it would have had either way.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    void setTextRTF(const QString& text);

    int32_t SelStart() const;
    void setSelStart(int32_t start); // collapses the selection to an insertion point
    int32_t SelLength() const;
    void setSelLength(int32_t length);
    void setSelText(const QString& text);

    uint32_t SelColor() const;
    void setSelColor(uint32_t colour);
    QString SelFontName() const;
    void setSelFontName(const QString& name);
    double SelFontSize() const;
    void setSelFontSize(double points);
    double SelCharOffset() const;
    void setSelCharOffset(double twips);
    bool SelBold() const;
    void setSelBold(bool bold);
    bool SelItalic() const;
    void setSelItalic(bool italic);
    bool SelUnderline() const;
    void setSelUnderline(bool underline);
    bool SelStrikeThru() const;
    void setSelStrikeThru(bool strikeThru);

    uint32_t BackColor() const;
    void setBackColor(uint32_t colour);

    void Refresh();
    WindowHandle hwnd() const;

    // Added: the box lays out its pending edits before it shows.
    void setVisible(bool visible) override;
    // Added for GetWindowLongA: the WS_VSCROLL / WS_HSCROLL bits of the scroll bars the box
    // shows once its pending edits are laid out at its current size.
    int32_t ScrollBarStyle();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The font, size and offset of one character, as the members read them.
    struct CharValues {
        uint16_t font = 0;      // index into fontNames_; 0 is the document's default family
        bool hasPoints = false; // false: the document's default size
        double points = 0;
        double twips = 0;
        bool operator==(const CharValues&) const = default;
    };
    struct CharState {
        CharValues values;
        bool drawn = false;   // the document draws the character from `values`
        bool pending = false; // `values` are still to go into the document
    };
    // Advances and line spacing of a font at one size, for estimates of a text's height; each
    // character's advance is measured when first needed.
    struct FontSample {
        FontSample(const QFont& font, const QPaintDevice* device);
        qreal advance(char16_t c);
        QFont font;
        QFontMetricsF metrics;
        std::array<qreal, 256> latin1Advances;
        qreal averageAdvance;
        qreal lineSpacing;
    };
    // A stretch of the document in one format.
    struct FormatRun {
        int32_t end;
        int index;
        QTextCharFormat format;
    };

    int32_t length() const;
    void startAtTheBeginning();
    void openEditBlock();
    void closeEditBlock();
    void endEditBlock();
    void holdLayout();
    void releaseLayout();
    void layOutHeldText();
    bool keepsOverflowing(QSizeF pageSize);
    bool mayChooseItsWidth(const QSizeF& pageSize) const;
    void layOutQuietly(const QSizeF& pageSize);
    void followDocumentSize();
    bool layOutAtTheOtherWidth(const QSizeF& pageSize);
    bool wouldHaveMovedTheBar(bool barShown, qreal pageWidth) const;
    void holdScrollBars(bool vertical);
    void releaseScrollBars();
    double estimatedHeights(qreal pageWidth) const;
    FontSample& sampleOf(const QFont& font) const;
    bool plainlyOverflows(qreal pageWidth) const;
    bool plainlyFits(qreal pageWidth) const;
    void deliverPendingResizes();
    QTextCharFormat formatAt(int32_t position) const;
    QTextCharFormat selectionFormat() const;
    void mergeIntoSelection(const QTextCharFormat& format);
    uint16_t fontIndex(const QString& name) const;
    CharState stateOf(const QTextCharFormat& format) const;
    CharValues resolved(const CharValues& values) const;
    CharValues withDefaults(const CharValues& values) const;
    CharValues selectionValues() const;
    QTextCharFormat drawnFormat(const QTextCharFormat& current, const CharValues& values) const;
    template <typename Change> void changeValues(Change change);
    std::vector<FormatRun> formatRuns(int32_t from, int32_t to) const;
    void applyPending();

    double baselinePercent(const QTextCharFormat& current, const CharValues& values,
                           double drawnPoints) const;
    double lineHeight(const QFont& font) const;

    static constexpr double PointsPerInch = 72.0;

    QTextCursor cursor_; // for the document's edits, apart from the editor's own cursor
    int32_t selStart_ = 0;
    int32_t selLength_ = 0;
    int32_t length_ = 0;
    std::vector<CharState> states_; // one per character position
    int32_t pendingFrom_ = 0;       // the pending values lie in [pendingFrom_,
    int32_t pendingTo_ = 0;         // pendingTo_)
    mutable std::vector<QString> fontNames_{QString()};
    mutable QHash<QString, double> lineHeights_; // by QFont::key(), for the offset percentages
    mutable std::deque<FontSample> fontSamples_; // one for each font, at the sample size
    QSizeF followedSize_;                        // the document size the scroll bars follow
    std::optional<QSizeF> heldPageSize_;         // the page size while a new text waits
    bool editBlockOpen_ = false;
    uint32_t backColor_ = 0;
};
