/*
 * Trims blanks and control characters from both ends of a text and folds line breaks into blanks.
 */
#include "TextCleaning.h"

namespace TextCleaning {

QString TrimControlChars(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The bounds stop each loop, so a text of blanks only gives an empty result.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString SingleLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace TextCleaning
