#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <optional>

#include <vector>

// A profile (INI) file: "[section]" lines and "key=value" lines, UTF-8, or UTF-16 or UTF-32 when
// the file begins with the byte-order mark of one (as Windows editors save "Unicode" text); such a
// file is saved in its own encoding, with its mark. Each key is read and
// written on its own: writing a key changes only that key's line, so comments, unknown keys and
// other sections stay byte for byte; a missing section is added at the end of the file, a missing
// key after the last entry of its section. Section and key names match without regard to letter
// case (the first occurrence wins when a name repeats), except the keys of a section named by
// setExactKeys. Names and values are read without the blanks around them.
//
// The file is read by load() and written by save(), atomically; nothing holds it open between.
// Used for the settings file and for queue files. Not thread-safe.
class IniFile
{
public:
    // The largest file load() reads: a larger one (a damaged file, one line of 100 MB) is refused
    // like an unreadable one, and save() then leaves it as it is.
    static constexpr qint64 kMaxBytes = 32 << 20;

    explicit IniFile(QString path = {});

    const QString &path() const { return path_; }

    // Reads the file. A missing file reads as empty. False (and error()) only when a file that
    // exists cannot be read or is larger than kMaxBytes; save() then refuses to write, so its
    // lines are never lost.
    bool load();
    // Writes the file when anything changed since load(); true when written or nothing to write.
    // On failure returns false, sets error() and leaves the old file as it was.
    bool save();
    const QString &error() const { return error_; }

    // The whole text as it would be saved, and parsing from such bytes (for tests and callers
    // that keep the text elsewhere). Bytes after a UTF-16 or UTF-32 mark that are no such text
    // read as an empty file (load() refuses them).
    QByteArray toBytes() const;
    void setBytes(const QByteArray &bytes);

    // The keys of `section` match only as written, letter case included (a queue file's keys
    // are file paths).
    void setExactKeys(const QString &section);

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    // Section names and a section's key names, in file order.
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // The value of a key; `fallback` when the key is missing.
    QString readString(const QString &section, const QString &key, const QString &fallback = {}) const;
    // A whole number other than 0 is true, 0 is false; any other text or a missing key gives
    // `fallback`.
    bool readBool(const QString &section, const QString &key, bool fallback) const;
    // A whole number; any other text or a missing key gives `fallback`.
    int readInt(const QString &section, const QString &key, int fallback) const;

    // Line breaks in names and values become blanks, so one key stays one line.
    void writeString(const QString &section, const QString &key, const QString &value);
    // Writes "1" or "0".
    void writeBool(const QString &section, const QString &key, bool value);
    void writeInt(const QString &section, const QString &key, int value);

    // Removes a section with its keys and the lines between them (up to the next section).
    void removeSection(const QString &section);

    bool isModified() const { return modified_; }

private:
    enum class Kind { Other, Section, Entry };
    struct Line
    {
        QByteArray text;   // the line without its line break
        QByteArray ending; // "\r\n", "\n", "\r" or empty for a last line without one
        Kind kind = Kind::Other;
        QString name;             // section or key name, without surrounding blanks
        QString value;            // entries: the value without surrounding blanks
        qsizetype valueStart = 0; // entries: byte offset of the value in `text`
    };
    struct SectionSpan
    {
        int header = -1;    // line of "[name]"
        int lastEntry = -1; // last line of the section's header or entries
        int end = -1;       // first line after the section
    };

    // setBytes; false when the bytes after a UTF-16 or UTF-32 mark are no such text.
    bool parse(const QByteArray &bytes);
    static Line ParseLine(QByteArray text, QByteArray ending);
    static QString Fold(const QString &name);
    QString EntryKey(const QString &section, const QString &key) const;
    // The key's part of an index entry in the section whose folded name is `foldedSection`.
    QString KeyPart(const QString &foldedSection, const QString &key) const;
    void rebuildIndex() const;
    const Line *findEntry(const QString &section, const QString &key) const;
    QByteArray lineEnding() const;
    void insertLine(int position, Line line);

    QString path_;
    QString error_;
    QByteArray bom_; // a UTF-8 mark kept as it was
    // The file's encoding when it is UTF-16 or UTF-32 (its lines are held as UTF-8 all the same).
    std::optional<QStringConverter::Encoding> wideEncoding_;
    std::vector<Line> lines_;
    bool loadFailed_ = false;
    bool modified_ = false;
    QStringList exactSections_; // folded names

    // Lookups by folded names; rebuilt on the next read after lines move.
    mutable bool indexDirty_ = true;
    mutable QHash<QString, int> entries_;
    mutable QHash<QString, SectionSpan> sections_;
};
