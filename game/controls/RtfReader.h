#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The character formatting that an RTF document gives a stretch of its text, as far as the
// rich text box shows it. A font or colour that the document leaves to the reader is empty:
// the box keeps its own.
struct RtfFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeThrough = false;
    std::optional<QString> fontName = std::nullopt;
    double points = 12;                            // RTF's size for text without \fs
    double offsetTwips = 0;                        // positive raises
    std::optional<uint32_t> colour = std::nullopt; // 0xBBGGRR
    bool operator==(const RtfFormat&) const = default;
};

// `length` characters of the text from `start`, all in one format.
struct RtfRun {
    qsizetype start = 0;
    qsizetype length = 0;
    RtfFormat format;
    bool operator==(const RtfRun&) const = default;
};

// A document's plain text and the runs of formatting that cover it, in order, each differing
// from the one before.
struct RtfText {
    QString text;
    std::vector<RtfRun> runs;
};

// Reads a text that begins with "{\rtf" as an RTF document.
//
// Text: characters, \par, \line, \tab, \'hh in the code page in force (the document's
// \ansicpg, 1252 when it names none, or that of the font's \fcharset), \uN with its \ucN
// stand-in characters skipped, and the named characters (\emdash, \lquote, \~ ...). Every
// paragraph mark and \line is one "\n"; the document's final paragraph mark adds no line of
// its own, so "{\rtf1 Hi\par}" is "Hi".
//
// Formatting, scoped by groups: \b, \i, \ul and its kinds, \strike, \f from the font table,
// \fs (half-points), \cf from the colour table, \up and \dn (half-points) and \super and \sub
// (a third and a fifth of the size) as a raise or lowering, \plain. Hidden text (\v) is not
// shown.
//
// Skipped whole: every {\*\...} group and the destinations whose text is not the document's
// (style sheet, information, pictures, objects, headers and footers, notes, field
// instructions, list and revision tables, shapes ...); a field shows its result text only.
// Unknown control words are passed over.
//
// Returns nothing for any other text, and for a document that is malformed: a group left open,
// a brace closing no group, anything but white space after the document, a broken \'hh, a
// control word of more than 32 letters or a parameter out of its range. Callers show such a
// text as the plain text it is.
std::optional<RtfText> ReadRtf(const QString& text);
