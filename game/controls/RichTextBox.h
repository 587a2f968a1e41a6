#pragma once

#include <QTextEdit>
#include <cstdint>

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

    uint32_t BackColor() const;
    void setBackColor(uint32_t colour);

    void Refresh();
    WindowHandle hwnd() const;
};
