#pragma once

#include <QString>

// `text` with A to Z lowered, for keys that search and sort. ASCII text, the common case, skips
// the Unicode tables; text with any other character goes through `unicodeStep` as a whole (the
// caller's own: QString::toLower or QString::toCaseFolded, which differ beyond ASCII).
QString FastLower(const QString &text, QString (*unicodeStep)(const QString &text));
