#pragma once

#include <QString>

// Small text clean-ups shared by the readers and writers of tags and text files.
namespace TextCleaning {

// The text without the characters with codes up to 32 (blanks and control characters) at its
// start and end; characters inside and other white space (such as a no-break space) stay.
QString TrimControlChars(const QString &text);

// The text on one line: every line break (CR LF, CR or LF) becomes one blank, so a value can
// never start a new line in a file or an output that holds one value per line.
QString SingleLine(QString text);

} // namespace TextCleaning
