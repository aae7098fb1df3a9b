#pragma once

#include "platform/TextCleaning.h"

#include <QString>

// The artist and title a file name gives when a file has no usable tags: "Some_Band - Best_Song.mp3"
// gives "Some Band" and "Best Song"; a name without "-" gives "Unknown Artist" and the name
// without its extension. Two variants differ only in the order of trimming and turning "_" into
// blanks (which decides whether blanks that came from underscores at either end stay).
enum class NameVariant {
    First,  // MP3 files, and AAC files in the media library
    Second, // AAC files in the tracklist
};

struct NameTags
{
    QString artist;
    QString title;
};

// What is cut from the end of the file name before it is split.
enum class NameCut {
    FourCharacters, // the last four characters, as MP3 and AAC names are read (".mp3")
    Extension,      // the extension with its dot, however long (".flac", ".opus")
};

NameTags TagsFromFileName(const QString &path, NameVariant variant, NameCut cut = NameCut::FourCharacters);

// Tags are trimmed of blanks and control characters at both ends.
inline QString TrimTag(const QString &text)
{
    return TextCleaning::TrimControlChars(text);
}
