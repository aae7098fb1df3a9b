#pragma once

#include <QString>

// The names a folder's file system takes. The phone's card holds a FAT-family file system: it
// refuses control characters and "*/:<>?\| in names, Windows cannot open a name that ends in a dot
// or a space, and a name holds at most 255 UTF-16 characters. A folder on another file system may
// count its limit in bytes instead (255 UTF-8 bytes on ext4), which is stricter for most letters
// outside ASCII.
namespace CardNames {

// Longest name of a FAT-family file system, in UTF-16 characters.
constexpr int kMaxUtf16 = 255;

struct Rules
{
    // The card's rules: characters, the end of the name, a stem that is never empty, and at most
    // kMaxUtf16 UTF-16 characters.
    bool fatFamily = true;
    // The folder's own limit in UTF-8 bytes; 0 when it counts no bytes (or allows every name of
    // kMaxUtf16 characters).
    int maxUtf8Bytes = 0;
    // Windows device names (CON, NUL, COM1, ...) as a stem get a suffix.
#ifdef Q_OS_WIN
    bool deviceNames = true;
#else
    bool deviceNames = false;
#endif
};

// What the existing host folder `hostFolder` takes. With `card` on, the card's rules hold
// whatever the folder's file system is (a folder that stands for the card); otherwise they hold
// where the file system refuses a character of them. The folder's own byte limit is measured by
// creating (and removing) one file of a long name there when its file system reports a byte
// limit that a name of kMaxUtf16 characters could exceed.
Rules RulesOf(const QString &hostFolder, bool card);

// The card's rules for a folder that stands for the card, as RulesOf(hostFolder, true) gives them
// but without creating anything: where the file system reports a byte limit, that limit is taken
// as the folder's (the stricter case). A folder that does not exist yet is judged by the nearest
// existing folder above it. For a plan that must leave the card untouched.
Rules AssumedRulesOf(const QString &hostFolder);

// `name` (a file name without folder) as a name that a folder with `rules` takes, changed only
// where it would be refused:
// - each control character (U+0000 to U+001F, U+007F) becomes a space, each of "*/:<>?\| what the
//   rename template's cleaning makes of it (a space; ":" a dot, `"` a single quote);
// - trailing dots and spaces of the whole name are dropped (a blank before the extension stays);
// - an empty stem becomes the message text "card_name_empty" ("Track");
// - with `rules.deviceNames`, a device name as the stem gets "_" after it (CON.mp3 -> CON_.mp3);
// - a name longer than the limits is shortened in its stem, never in its extension (the part
//   from the last dot, when it is at most kMaxExtension characters long) and never between the
//   two halves of a surrogate pair.
// With `rules.fatFamily` off only the byte limit applies.
QString CardName(const QString &name, const Rules &rules = {});

// "stem (n).ext" for the name `name` that CardName gave, with the stem shortened where the
// number would make the name too long; the same text as FreeNames::Numbered wherever that fits.
QString Numbered(const QString &name, int n, const Rules &rules = {});

// Whether `name` is within the length limits of `rules`.
bool Fits(const QString &name, const Rules &rules);

// A longer last part after a dot is taken for part of the stem when the name must be shortened.
constexpr int kMaxExtension = 16;

} // namespace CardNames
