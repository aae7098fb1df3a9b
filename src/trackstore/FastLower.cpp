/*
 * Lowers A to Z in one pass into a preallocated string; at the first non-ASCII character it
 * discards that work and returns unicodeStep(text).
 */
#include "FastLower.h"

QString FastLower(const QString &text, QString (*unicodeStep)(const QString &text))
{
    QString lower(text.size(), Qt::Uninitialized);
    QChar *out = lower.data();
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code >= 0x80)
            return unicodeStep(text);
        *out++ = code >= u'A' && code <= u'Z' ? QChar(code + (u'a' - u'A')) : ch;
    }
    return lower;
}
