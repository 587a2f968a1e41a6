/*
 * Maps a font's character set number to a Windows code page, and decodes bytes in such a code page
 * into text. The reader keeps the number that the first gives, or its document's own page where
 * that is 0, and hands it to the second with a run of bytes.
 */
#include "RtfCodePages.h"

#include <QStringDecoder>
#include <map>

int CodePageOfCharset(int charset) {
    static const std::map<int, int> codePages{
        {0, kWindowsWestern}, {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},
        {136, 950},           {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
        {186, 1257},          {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 437}};
    const auto found = codePages.find(charset);
    return found != codePages.end() ? found->second : 0;
}

QString DecodeCodePage(const QByteArray& bytes, int codePage) {
    // The names under which the system's converters know the Windows code pages.
    static const std::map<int, const char*> names{
        {437, "IBM437"},      {850, "IBM850"}, {932, "Shift_JIS"}, {936, "GBK"},
        {949, "windows-949"}, {950, "Big5"},   {1361, "johab"},    {10000, "macintosh"}};
    const auto known = names.find(codePage);
    const QByteArray name = known != names.end() ? QByteArray(known->second)
                                                 : "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    // A name the system's converters lack leaves the decoder invalid; Latin-1 is the last resort
    // when windows-1252 is missing as well.
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252");
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}
