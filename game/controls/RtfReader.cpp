#include "RtfReader.h"

#include <map>

namespace {

// Windows-1252 in 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar fromCp1252(int byte) {
    return byte >= 0x80 && byte < 0xA0 ? QChar(kCp1252High[byte - 0x80]) : QChar(byte);
}

enum class Destination { Text, Skip, FontTable, ColourTable };

struct GroupState {
    Destination destination = Destination::Text;
    int font = -1;
    std::optional<double> sizePoints;
    std::optional<double> offsetTwips;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int unicodeSkip = 1;
};

class Reader {
public:
    explicit Reader(const QString& rtf) : in_(rtf) {}

    std::vector<RtfRun> read() {
        while (pos_ < in_.size()) {
            const QChar c = in_[pos_++];
            if (c == u'{') {
                groups_.push_back(state_);
                pendingStar_ = false;
            } else if (c == u'}') {
                endGroup();
            } else if (c == u'\\') {
                controlWord();
            } else if (c != u'\r' && c != u'\n') {
                character(c);
            }
        }
        return std::move(runs_);
    }

private:
    void endGroup() {
        if (state_.destination == Destination::FontTable)
            endFontEntry();
        if (groups_.empty())
            return;
        state_ = groups_.back();
        groups_.pop_back();
    }

    void controlWord() {
        if (pos_ >= in_.size())
            return;
        const QChar first = in_[pos_];
        if (!first.isLetter()) {
            ++pos_;
            controlSymbol(first);
            return;
        }
        QString word;
        while (pos_ < in_.size() && in_[pos_].isLetter() && in_[pos_].unicode() < 128)
            word += in_[pos_++];
        std::optional<int> number;
        const qsizetype digits = pos_;
        if (pos_ < in_.size() && (in_[pos_] == u'-' || in_[pos_].isDigit()))
            ++pos_;
        while (pos_ < in_.size() && in_[pos_].isDigit())
            ++pos_;
        if (pos_ > digits)
            number = in_.mid(digits, pos_ - digits).toInt();
        if (pos_ < in_.size() && in_[pos_] == u' ')
            ++pos_;
        apply(word, number);
    }

    void controlSymbol(QChar c) {
        if (c == u'\'') {
            bool ok = false;
            const int byte = in_.mid(pos_, 2).toInt(&ok, 16);
            pos_ += 2;
            if (ok)
                character(fromCp1252(byte));
        } else if (c == u'*') {
            pendingStar_ = true;
        } else if (c == u'~') {
            character(QChar(0x00A0));
        } else if (c == u'_') {
            character(QChar(0x2011));
        } else if (c == u'\n' || c == u'\r') {
            character(u'\n');
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            character(c);
        }
    }

    void apply(const QString& word, std::optional<int> number) {
        const bool on = !number || *number != 0;
        if (pendingStar_) {
            pendingStar_ = false;
            state_.destination = Destination::Skip;
        }
        if (word == u"fonttbl") {
            state_.destination = Destination::FontTable;
            fontNumber_ = -1;
        } else if (word == u"colortbl") {
            state_.destination = Destination::ColourTable;
            colours_.clear();
            colourEntry_ = 0;
        } else if (word == u"stylesheet" || word == u"info" || word == u"pict" ||
                   word == u"header" || word == u"footer" || word == u"object") {
            state_.destination = Destination::Skip;
        } else if (word == u"f" && number) {
            if (state_.destination == Destination::FontTable) {
                fontNumber_ = *number;
                fontName_.clear();
            } else {
                state_.font = *number;
            }
        } else if (state_.destination == Destination::ColourTable) {
            if (word == u"red")
                colourEntry_ = (colourEntry_ & 0xFFFF00) | (number.value_or(0) & 0xFF);
            else if (word == u"green")
                colourEntry_ = (colourEntry_ & 0xFF00FF) | (number.value_or(0) & 0xFF) << 8;
            else if (word == u"blue")
                colourEntry_ = (colourEntry_ & 0x00FFFF) | (number.value_or(0) & 0xFF) << 16;
        } else if (word == u"par" || word == u"line") {
            character(u'\n');
        } else if (word == u"tab") {
            character(u'\t');
        } else if (word == u"u" && number) {
            character(QChar(static_cast<char16_t>(*number)));
            skipFallback();
        } else if (word == u"uc") {
            state_.unicodeSkip = number.value_or(1);
        } else if (word == u"plain") {
            state_.font = -1;
            state_.sizePoints.reset();
            state_.offsetTwips.reset();
            state_.colour = 0;
            state_.bold = state_.italic = state_.underline = false;
        } else if (word == u"b") {
            state_.bold = on;
        } else if (word == u"i") {
            state_.italic = on;
        } else if (word == u"ul") {
            state_.underline = on;
        } else if (word == u"ulnone") {
            state_.underline = false;
        } else if (word == u"fs") {
            state_.sizePoints = number.value_or(24) / 2.0;
        } else if (word == u"cf") {
            state_.colour = number.value_or(0);
        } else if (word == u"up") {
            state_.offsetTwips = number.value_or(6) * 10.0;
        } else if (word == u"dn") {
            state_.offsetTwips = number.value_or(6) * -10.0;
        }
    }

    void endFontEntry() {
        if (fontNumber_ >= 0)
            fonts_[fontNumber_] = fontName_.trimmed();
        fontNumber_ = -1;
    }

    // Skips the plain characters that stand in for a Unicode escape in older readers.
    void skipFallback() {
        for (int left = state_.unicodeSkip; left > 0 && pos_ < in_.size(); --left) {
            if (in_[pos_] == u'\\' && pos_ + 1 < in_.size() && in_[pos_ + 1] == u'\'')
                pos_ += 4;
            else if (in_[pos_] == u'{' || in_[pos_] == u'}' || in_[pos_] == u'\\')
                return;
            else
                ++pos_;
        }
    }

    void character(QChar c) {
        switch (state_.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            if (c == u';')
                endFontEntry();
            else
                fontName_ += c;
            return;
        case Destination::ColourTable:
            if (c == u';') {
                colours_.push_back(colourEntry_);
                colourEntry_ = 0;
            }
            return;
        case Destination::Text:
            break;
        }
        RtfRun format = currentFormat();
        if (runs_.empty() || !sameFormat(runs_.back(), format))
            runs_.push_back(std::move(format));
        runs_.back().text += c;
    }

    RtfRun currentFormat() const {
        RtfRun run;
        if (const auto font = fonts_.find(state_.font); font != fonts_.end())
            run.fontName = font->second;
        run.sizePoints = state_.sizePoints;
        run.offsetTwips = state_.offsetTwips;
        // Entry 0 of the colour table is the automatic colour.
        if (state_.colour > 0 && state_.colour < static_cast<int>(colours_.size()))
            run.colour = colours_[state_.colour];
        run.bold = state_.bold;
        run.italic = state_.italic;
        run.underline = state_.underline;
        return run;
    }

    static bool sameFormat(const RtfRun& a, const RtfRun& b) {
        return a.fontName == b.fontName && a.sizePoints == b.sizePoints &&
               a.offsetTwips == b.offsetTwips && a.colour == b.colour && a.bold == b.bold &&
               a.italic == b.italic && a.underline == b.underline;
    }

    const QString& in_;
    qsizetype pos_ = 0;
    GroupState state_;
    std::vector<GroupState> groups_;
    bool pendingStar_ = false;
    std::map<int, QString> fonts_;
    int fontNumber_ = -1;
    QString fontName_;
    std::vector<uint32_t> colours_;
    uint32_t colourEntry_ = 0;
    std::vector<RtfRun> runs_;
};

} // namespace

bool IsRichText(const QString& text) {
    return text.startsWith(u"{\\rtf");
}

std::vector<RtfRun> ReadRtf(const QString& rtf) {
    return Reader(rtf).read();
}
