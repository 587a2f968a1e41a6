/*
 * Walks an RTF text once and builds its plain text with runs of formatting. A step changes the
 * state in force, yields characters or passes over input; characters go through one place that
 * sends them to the font table, the colour table, the output or nowhere, by the group's
 * destination. An opening brace saves the state and a closing one restores it, while fonts,
 * colours and the code page last for the document. Bytes from hex escapes wait to be decoded
 * together, so they must be flushed before the state changes.
 */
#include "RtfReader.h"

#include "RtfCodePages.h"

#include <QByteArray>
#include <QStringList>
#include <map>
#include <set>

namespace {

// RTF's own limits on a control word's letters and its parameter's digits.
constexpr qsizetype kLongestWord = 32;
constexpr qsizetype kLongestParameter = 10;
constexpr double kTwipsPerPoint = 20;
constexpr double kTwipsPerHalfPointParameter = 10;

std::set<QString> WordSet(const char* words) {
    const QStringList list = QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts);
    return {list.begin(), list.end()};
}

// Destinations whose content is not the document's text: tables read elsewhere, pictures,
// objects, page furniture, notes, field instructions and the like.
const std::set<QString> SkippedDestinations = WordSet(
    "aftncn aftnsep aftnsepc annotation atnauthor atndate atnid atnref atrfend atrfstart "
    "background bkmkend bkmkstart colorschememapping comment datastore do docvar filetbl "
    "fldinst footer footerf footerl footerr footnote ftncn ftnsep ftnsepc generator header "
    "headerf headerl headerr info latentstyles listoverridetable listtable mmathPr nonshppict "
    "object objdata pgdsctbl pict pn private revtbl rsidtbl rxe shp shpinst shppict shprslt "
    "stylesheet tc template themedata txe userprops xe xmlnstbl");

// Control words that stand for one character.
const std::map<QString, char16_t> NamedCharacters{
    {"tab", u'\t'},        {"cell", u'\t'},     {"nestcell", u'\t'}, {"emdash", 0x2014},
    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
    {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C},
    {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},    {"ltrmark", 0x200E},
    {"rtlmark", 0x200F}};

// Control words that end a paragraph.
const std::set<QString> ParagraphEnds = WordSet("par sect page row nestrow");

// Thrown from any depth of the reader and caught in ReadRtf, so a text that fails halfway gives
// nothing rather than a part.
struct Malformed {};

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int HexValue(QChar c) {
    if (IsAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    throw Malformed{};
}

// A parameter that must lie in [low, high].
int InRange(int64_t value, int64_t low, int64_t high) {
    // The check comes before the cast: a ten-digit parameter such as 9999999999 would not survive
    // the narrowing to int.
    if (value < low || value > high)
        throw Malformed{};
    return static_cast<int>(value);
}

int Short(int64_t value) {
    return InRange(value, INT16_MIN, INT16_MAX);
}

enum class Destination { Text, FontTable, ColourTable, Skipped };
enum class Vertical { Baseline, Twips, Super, Sub };

// The character formatting in force, as the control words set it.
struct CharacterState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeThrough = false;
    bool hidden = false;
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    Vertical vertical = Vertical::Baseline;
    double twips = 0;
    int colour = 0; // entry 0 is the reader's own colour
};

// What a group carries and gives back at its closing brace.
struct GroupState {
    Destination destination = Destination::Text;
    CharacterState characters;
    int unicodeSkip = 1;
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's
};

// Used once, as read() moves the result out. What braces scope lies in state_, and the other
// members run on across groups, so a new setting belongs in GroupState only if a closing brace
// must undo it.
class Reader {
public:
    explicit Reader(const QString& in) : in_(in) {}

    RtfText read() {
        while (pos_ < in_.size() && !ended_)
            step();
        if (!ended_)
            throw Malformed{};
        for (; pos_ < in_.size(); ++pos_)
            if (!in_[pos_].isSpace() && !in_[pos_].isNull())
                throw Malformed{};
        // Whether a paragraph mark was the last thing written is known only here, after the whole
        // document: "Hi\par" has become "Hi\n" and goes back to "Hi", while "Hi\par\par" keeps one
        // "\n".
        if (finalParagraphMark_)
            dropLastCharacter();
        return std::move(out_);
    }

private:
    void step() {
        const QChar c = in_[pos_++];
        if (c == u'\\') {
            control();
            return;
        }
        // A line break in the source is mere layout. It returns before the flush, so two bytes of
        // one character stay together even when the source breaks between them.
        if (c == u'\r' || c == u'\n')
            return;
        // Waiting bytes belong to the state in which they were read, so they go out before a brace
        // changes it and ahead of the character that follows them.
        flushBytes();
        if (c == u'{') {
            fallbackLeft_ = 0;
            groups_.push_back(state_);
        } else if (c == u'}') {
            fallbackLeft_ = 0;
            closeGroup();
        } else if (!skipFallback()) {
            text(QString(c));
        }
    }

    void closeGroup() {
        // An entry whose name lacks its semicolon is stored here, before the state changes. After
        // a semicolon there is no entry number left and the call stores nothing.
        if (state_.destination == Destination::FontTable)
            finishFontEntry();
        // There is a group to pop: the text starts with a brace, and reading stops as soon as the
        // outermost group closes.
        state_ = groups_.back();
        groups_.pop_back();
        ended_ = groups_.empty();
    }

    // A stand-in character of a \u escape, which is passed over.
    bool skipFallback() {
        if (fallbackLeft_ == 0)
            return false;
        --fallbackLeft_;
        return true;
    }

    void control() {
        if (pos_ >= in_.size())
            throw Malformed{};
        if (IsAsciiLetter(in_[pos_])) {
            controlWord();
            return;
        }
        const QChar symbol = in_[pos_++];
        // A hex byte must not flush: it may be the second half of a character whose first byte is
        // waiting.
        if (symbol == u'\'') {
            hexByte();
            return;
        }
        flushBytes();
        if (skipFallback())
            return;
        if (symbol == u'\\' || symbol == u'{' || symbol == u'}')
            text(QString(symbol));
        else if (symbol == u'~')
            text(QString(QChar(0x00A0)));
        else if (symbol == u'_')
            text(QString(QChar(0x2011)));
        else if (symbol == u'*')
            state_.destination = Destination::Skipped;
        else if (symbol == u'\r' || symbol == u'\n')
            paragraphEnd();
    }

    void hexByte() {
        if (pos_ + 2 > in_.size())
            throw Malformed{};
        const int byte = HexValue(in_[pos_]) * 16 + HexValue(in_[pos_ + 1]);
        pos_ += 2;
        if (skipFallback())
            return;
        // Bytes in a row are read together: a character of a double-byte code page is two.
        const int codePage = codePageInForce();
        if (!bytes_.isEmpty() && codePage != bytesCodePage_)
            flushBytes();
        bytes_ += static_cast<char>(byte);
        bytesCodePage_ = codePage;
    }

    void flushBytes() {
        if (bytes_.isEmpty())
            return;
        const QString decoded = DecodeCodePage(bytes_, bytesCodePage_);
        bytes_.clear();
        text(decoded);
    }

    void controlWord() {
        const qsizetype start = pos_;
        while (pos_ < in_.size() && IsAsciiLetter(in_[pos_]))
            ++pos_;
        if (pos_ - start > kLongestWord)
            throw Malformed{};
        const QString word = in_.mid(start, pos_ - start);
        const std::optional<int64_t> parameter = readParameter();
        // One space ends the word and is part of it; a second one is text, so "\b  x" gives " x".
        if (pos_ < in_.size() && in_[pos_] == u' ')
            ++pos_;

        // The first control word must be exactly "rtf": the test in ReadRtf lets "{\rtfx" through,
        // and it fails here.
        if (!headerRead_) {
            if (word != u"rtf")
                throw Malformed{};
            headerRead_ = true;
            return;
        }
        if (word == u"bin") {
            skipBinary(parameter.value_or(0));
            return;
        }
        flushBytes();
        if (skipFallback())
            return;
        apply(word, parameter);
    }

    std::optional<int64_t> readParameter() {
        // A minus sign counts only before a digit: "\li-360" gives -360, while in "\b-" the sign
        // stays behind as text.
        const bool negative =
            pos_ + 1 < in_.size() && in_[pos_] == u'-' && IsAsciiDigit(in_[pos_ + 1]);
        if (negative)
            ++pos_;
        const qsizetype start = pos_;
        while (pos_ < in_.size() && IsAsciiDigit(in_[pos_]))
            ++pos_;
        if (pos_ == start)
            return std::nullopt;
        if (pos_ - start > kLongestParameter)
            throw Malformed{};
        const int64_t value = in_.mid(start, pos_ - start).toLongLong();
        return negative ? -value : value;
    }

    // Binary data follows as it stands; it is never text.
    void skipBinary(int64_t count) {
        if (count < 0 || count > in_.size() - pos_)
            throw Malformed{};
        pos_ += count;
    }

    // Destinations are recognised first, since they decide what the words after them mean. A
    // skipped group ignores the rest, and document settings are tried before the words of the
    // tables or the text.
    void apply(const QString& word, std::optional<int64_t> parameter) {
        if (word == u"fonttbl") {
            state_.destination = Destination::FontTable;
        } else if (word == u"colortbl") {
            state_.destination = Destination::ColourTable;
        } else if (SkippedDestinations.count(word)) {
            state_.destination = Destination::Skipped;
        } else if (state_.destination == Destination::Skipped) {
            return;
        } else if (word == u"uc") {
            state_.unicodeSkip = InRange(parameter.value_or(1), 0, INT16_MAX);
        } else if (word == u"u" && parameter) {
            text(QString(QChar(static_cast<char16_t>(InRange(*parameter, INT16_MIN, UINT16_MAX)))));
            fallbackLeft_ = state_.unicodeSkip;
        } else if (!documentWord(word, parameter)) {
            if (state_.destination == Destination::FontTable)
                fontTableWord(word, parameter);
            else if (state_.destination == Destination::ColourTable)
                colourTableWord(word, parameter);
            else if (!characterWord(word))
                formatWord(word, parameter);
        }
    }

    bool documentWord(const QString& word, std::optional<int64_t> parameter) {
        if (word == u"ansi")
            codePage_ = kWindowsWestern;
        else if (word == u"mac")
            codePage_ = 10000;
        else if (word == u"pc")
            codePage_ = 437;
        else if (word == u"pca")
            codePage_ = 850;
        else if (word == u"ansicpg" && parameter)
            codePage_ = InRange(*parameter, 1, INT32_MAX);
        else if (word == u"deff" && parameter)
            defaultFont_ = Short(*parameter);
        else
            return false;
        return true;
    }

    void fontTableWord(const QString& word, std::optional<int64_t> parameter) {
        if (!parameter)
            return;
        if (word == u"f") {
            finishFontEntry();
            entryNumber_ = Short(*parameter);
        } else if (word == u"fcharset") {
            entry_.codePage = CodePageOfCharset(InRange(*parameter, 0, 255));
        }
    }

    void finishFontEntry() {
        // An entry without a number, or with a negative one, is dropped. A number given twice
        // keeps its last entry.
        if (entryNumber_ >= 0)
            fonts_[entryNumber_] = {entry_.name.trimmed(), entry_.codePage};
        entryNumber_ = -1;
        entry_ = {};
    }

    void colourTableWord(const QString& word, std::optional<int64_t> parameter) {
        const int shift = word == u"red" ? 0 : word == u"green" ? 8 : word == u"blue" ? 16 : -1;
        if (shift < 0 || !parameter)
            return;
        const auto component = static_cast<uint32_t>(InRange(*parameter, 0, 255));
        uint32_t colour = colourEntry_.value_or(0);
        // Clears the component's eight bits and fills them in: red 128, green 64 and blue 255 grow
        // from 0x80 to 0x4080 to 0xFF4080.
        colour = (colour & ~(0xFFu << shift)) | component << shift;
        colourEntry_ = colour;
    }

    bool characterWord(const QString& word) {
        if (ParagraphEnds.count(word)) {
            paragraphEnd();
        } else if (word == u"line") {
            text(QStringLiteral("\n"));
        } else if (const auto named = NamedCharacters.find(word); named != NamedCharacters.end()) {
            text(QString(QChar(named->second)));
        } else {
            return false;
        }
        return true;
    }

    void formatWord(const QString& word, std::optional<int64_t> parameter) {
        CharacterState& c = state_.characters;
        const bool on = !parameter || *parameter != 0;
        if (word == u"plain")
            c = CharacterState();
        else if (word == u"b")
            c.bold = on;
        else if (word == u"i")
            c.italic = on;
        else if (word == u"strike" || word == u"striked")
            c.strikeThrough = on;
        else if (word == u"ulnone")
            c.underline = false;
        else if (word.startsWith(u"ul") && word != u"ulc")
            c.underline = on; // \ul and its kinds: double, dotted, wave ...
        else if (word == u"v")
            c.hidden = on;
        else if (word == u"f" && parameter)
            c.font = Short(*parameter);
        else if (word == u"fs")
            c.halfPoints = InRange(parameter.value_or(24), 0, INT16_MAX);
        else if (word == u"cf")
            c.colour = Short(parameter.value_or(0));
        else if (word == u"up" || word == u"dn")
            raise(word == u"up" ? Short(parameter.value_or(6)) : -Short(parameter.value_or(6)));
        else if (word == u"super")
            c.vertical = Vertical::Super;
        else if (word == u"sub")
            c.vertical = Vertical::Sub;
        else if (word == u"nosupersub")
            c.vertical = Vertical::Baseline;
    }

    void raise(int halfPoints) {
        state_.characters.vertical = Vertical::Twips;
        state_.characters.twips = halfPoints * kTwipsPerHalfPointParameter;
    }

    void paragraphEnd() {
        // Without this test a mark that writes nothing, in a table or in hidden text, would still
        // be noted as the final one and cost the text its last character.
        if (state_.destination != Destination::Text || state_.characters.hidden)
            return;
        text(QStringLiteral("\n"));
        // Must follow text(), which clears the flag when it writes.
        finalParagraphMark_ = true;
    }

    // While a font table entry is read, its own character set decodes its name; in text the
    // current font's does. A font with no page of its own falls back to the document's.
    int codePageInForce() const {
        if (state_.destination == Destination::FontTable && entry_.codePage != 0)
            return entry_.codePage;
        if (state_.destination == Destination::Text) {
            const auto font = fonts_.find(fontIndex());
            if (font != fonts_.end() && font->second.codePage != 0)
                return font->second.codePage;
        }
        return codePage_;
    }

    int fontIndex() const {
        return state_.characters.font >= 0 ? state_.characters.font : defaultFont_;
    }

    void text(const QString& characters) {
        switch (state_.destination) {
        case Destination::Skipped:
            return;
        case Destination::FontTable:
            for (QChar c : characters) {
                if (c == u';')
                    finishFontEntry();
                else
                    entry_.name += c;
            }
            return;
        case Destination::ColourTable:
            for (QChar c : characters) {
                if (c == u';') {
                    // Each semicolon adds an entry, even an empty one, so that the indexes of \cf
                    // stay right: in ";\red255;" the red is entry 1.
                    colours_.push_back(colourEntry_);
                    colourEntry_.reset();
                }
            }
            return;
        case Destination::Text:
            break;
        }
        if (state_.characters.hidden)
            return;
        finalParagraphMark_ = false;
        const RtfFormat format = formatInForce();
        // Formats are compared, not the words that set them, so "{\b a}{\b b}" stays one run. A
        // new run starts at the size of the text so far, so this must precede the append.
        if (out_.runs.empty() || out_.runs.back().format != format)
            out_.runs.push_back({out_.text.size(), 0, format});
        out_.text += characters;
        out_.runs.back().length += characters.size();
    }

    RtfFormat formatInForce() const {
        const CharacterState& c = state_.characters;
        RtfFormat format;
        format.bold = c.bold;
        format.italic = c.italic;
        format.underline = c.underline;
        format.strikeThrough = c.strikeThrough;
        if (const auto font = fonts_.find(fontIndex());
            font != fonts_.end() && !font->second.name.isEmpty())
            format.fontName = font->second.name;
        // 24 half-points are 12 points, or 240 twips; from that \super raises by 80 and \sub
        // lowers by 48.
        format.points = c.halfPoints / 2.0;
        const double size = format.points * kTwipsPerPoint;
        switch (c.vertical) {
        case Vertical::Baseline:
            break;
        case Vertical::Twips:
            format.offsetTwips = c.twips;
            break;
        case Vertical::Super:
            format.offsetTwips = size / 3;
            break;
        case Vertical::Sub:
            format.offsetTwips = -size / 5;
            break;
        }
        if (c.colour > 0 && c.colour < static_cast<int>(colours_.size()))
            format.colour = colours_[static_cast<std::size_t>(c.colour)];
        return format;
    }

    void dropLastCharacter() {
        out_.text.chop(1);
        // A mark in a format of its own leaves an empty run, which is removed. The flag implies
        // that a character was written, so there is a run to shorten.
        if (--out_.runs.back().length == 0)
            out_.runs.pop_back();
    }

    const QString& in_;
    qsizetype pos_ = 0;
    bool headerRead_ = false;
    bool ended_ = false;
    GroupState state_;
    std::vector<GroupState> groups_;
    int fallbackLeft_ = 0;
    QByteArray bytes_;
    int bytesCodePage_ = kWindowsWestern;
    int codePage_ = kWindowsWestern;
    int defaultFont_ = -1;
    std::map<int, FontEntry> fonts_;
    int entryNumber_ = -1; // the font table entry being read
    FontEntry entry_;
    std::vector<std::optional<uint32_t>> colours_;
    std::optional<uint32_t> colourEntry_;
    bool finalParagraphMark_ = false;
    RtfText out_;
};

} // namespace

std::optional<RtfText> ReadRtf(const QString& text) {
    if (!text.startsWith(u"{\\rtf"))
        return std::nullopt;
    try {
        return Reader(text).read();
    } catch (const Malformed&) {
        return std::nullopt;
    }
}
