#pragma once

#include <QByteArray>
#include <QString>

// Windows Western, the code page of a document that names none.
constexpr int kWindowsWestern = 1252;

// The code page of a font's character set (\fcharset); 0 for the default and the symbol
// character sets and any other, which leave the document's own code page in force.
int CodePageOfCharset(int charset);

// `bytes` read in Windows code page `codePage`; a code page this system cannot read is read as
// Windows Western.
QString DecodeCodePage(const QByteArray& bytes, int codePage);
