#pragma once

#include <QHash>
#include <QTextCursor>
#include <QTextEdit>
#include <cstdint>
#include <map>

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
// Selection walks set members character by character; to keep them cheap the box holds one
// edit block open while members are set and closes it before anything that needs the
// layout: the style query, Refresh, showing, painting, resizing, and a return to the event
// loop.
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
    struct CharValues {
        QString fontName;
        double points;
        double twips;
        bool operator==(const CharValues&) const = default;
    };

    int32_t length() const;
    void startAtTheBeginning();
    void openEditBlock();
    void closeEditBlock();
    QTextCharFormat formatAt(int32_t position) const;
    QTextCharFormat selectionFormat() const;
    void mergeIntoSelection(const QTextCharFormat& format);
    CharValues valuesOf(const QTextCharFormat& format) const;
    QTextCharFormat drawnFormat(const QTextCharFormat& current, const CharValues& values) const;
    CharValues selectionValues() const;
    CharValues valuesAt(int32_t position) const;
    template <typename Change> void changeEachRun(Change change);
    void applyPending();

    double baselinePercent(const QTextCharFormat& current, const CharValues& values,
                           double drawnPoints) const;
    double lineHeight(const QFont& font) const;

    QTextCursor cursor_;                    // the selection, apart from the editor's own cursor
    std::map<int32_t, CharValues> pending_; // values set, by position, not yet in the document
    mutable QHash<QString, double> lineHeights_; // by QFont::key(), for the offset percentages
    bool editBlockOpen_ = false;
    uint32_t backColor_ = 0;
};
