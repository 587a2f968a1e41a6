#pragma once

#include <QString>
#include <optional>
#include <vector>

// One stretch of text of a rich text document with the character format it carries.
// Values the document does not give are left empty, so the box keeps its own.
struct RtfRun {
    QString text;
    std::optional<QString> fontName;
    std::optional<double> sizePoints;
    std::optional<double> offsetTwips;
    std::optional<uint32_t> colour; // 0xBBGGRR
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A text is rich text exactly when it starts with the RTF signature "{\rtf"; every other
// text is plain text and is shown as it stands.
bool IsRichText(const QString& text);

// Reads the character content of an RTF document: text, paragraphs, tabs, hex and Unicode
// escapes, and the character formats bold, italic, underline, font (\f), size (\fs),
// colour (\cf), raise (\up) and lowering (\dn). Tables of fonts and colours are read;
// other destinations and unknown control words are skipped.
std::vector<RtfRun> ReadRtf(const QString& rtf);
