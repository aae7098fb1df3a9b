/*
 * Holds an INI file as a vector of parsed lines that keep their exact bytes and line endings, so
 * toBytes can join them back unchanged apart from edited values. load reads at most kMaxBytes,
 * parse turns a UTF-16 or UTF-32 body into UTF-8 and splits the lines, and ParseLine sorts each
 * line into section, entry or other. A lazily rebuilt hash maps folded section and key names to
 * line positions within each section's first occurrence. insertLine shifts that index in place,
 * while parse, removeSection and setExactKeys mark it for a rebuild. save writes only after a load
 * that did not fail and only when something changed.
 */
#include "platform/IniFile.h"

#include "i18n/MessageTexts.h"
#include "platform/AtomicFile.h"
#include "platform/TextCleaning.h"

#include <QFile>

#include <algorithm>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
constexpr qint64 kReadBlock = 1 << 16;

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

bool IniFile::load()
{
    // Each load starts clean, so a failure from an earlier load no longer blocks save.
    error_.clear();
    loadFailed_ = false;
    QFile file(path_);
    if (!file.exists()) {
        // A missing file is a normal empty start, not a failure, so a later save may create it.
        setBytes({});
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = MsgWith(u"cannot_read", {path_, file.errorString()});
        setBytes({});
        loadFailed_ = true;
        return false;
    }
    // A larger file is refused unread. A special file that reports no size is read in blocks to
    // one byte past the limit at most, into one buffer of that size: only the pages read into
    // are used, and no growing buffer holds its earlier copies along the way.
    QByteArray bytes;
    // A size of zero covers both empty files and special files that report no size; a file over
    // the limit reads nothing here and is refused below by its size.
    if (file.size() > 0 && file.size() <= kMaxBytes) {
        bytes = file.readAll();
    } else if (file.size() == 0) {
        bytes.resize(kMaxBytes + 1);
        qint64 filled = 0;
        while (filled <= kMaxBytes) {
            // Example: a 40 MB source that reports no size stops at kMaxBytes + 1 bytes, and the
            // size test below refuses it.
            const qint64 read = file.read(bytes.data() + filled, std::min<qint64>(kReadBlock, kMaxBytes + 1 - filled));
            if (read <= 0)
                break;
            filled += read;
        }
        bytes.truncate(filled);
    }
    // Either limit test can trip: the reported size for a regular file, the byte count for a file
    // read in blocks.
    if (file.error() != QFileDevice::NoError || file.size() > kMaxBytes || bytes.size() > kMaxBytes) {
        error_ = file.error() != QFileDevice::NoError
                     ? MsgWith(u"cannot_read", {path_, file.errorString()})
                     : MsgWith(u"settings_file_too_large", {path_, QString::number(kMaxBytes >> 20)});
        // Emptied lines make every read return its fallback, while loadFailed_ keeps save from
        // writing over the file.
        setBytes({});
        loadFailed_ = true;
        return false;
    }
    // parse fails only after it has set wideEncoding_, so the message can name the encoding it
    // found.
    if (!parse(bytes)) {
        error_ = MsgWith(u"settings_file_bad_text",
                         {path_, QString::fromLatin1(QStringConverter::nameForEncoding(*wideEncoding_))});
        setBytes({});
        loadFailed_ = true;
        return false;
    }
    return true;
}

bool IniFile::save()
{
    if (loadFailed_) {
        // Writing now would replace a file we could not read with only the keys we know.
        error_ = MsgWith(u"unread_file_kept", path_);
        return false;
    }
    // An unchanged file is not written, so a load followed by a save leaves it untouched.
    if (!modified_)
        return true;
    error_.clear();
    // On failure modified_ stays set, so a later save tries again.
    if (!AtomicFile::Write(path_, toBytes(), &error_))
        return false;
    modified_ = false;
    return true;
}

QByteArray IniFile::toBytes() const
{
    // Each line is followed by its own stored ending, so untouched lines come back byte for byte.
    QByteArray bytes = bom_;
    for (const Line &line : lines_) {
        bytes += line.text;
        bytes += line.ending;
    }
    if (!wideEncoding_)
        return bytes;
    // Every line came from text of this encoding or from a written value, so the way back is exact.
    QStringEncoder encoder(*wideEncoding_, QStringConverter::Flag::WriteBom);
    // A wide file's UTF-8 lines go back to its recorded encoding, with that encoding's mark
    // written first.
    return encoder.encode(QString::fromUtf8(bytes));
}

void IniFile::setBytes(const QByteArray &bytes)
{
    // The result is ignored: after bad wide text lines_ stays empty, which reads as an empty file.
    parse(bytes);
}

bool IniFile::parse(const QByteArray &wideOrUtf8)
{
    // Every parse starts from nothing: no lines, no marks, unmodified, and an index due for a
    // rebuild.
    lines_.clear();
    bom_.clear();
    wideEncoding_.reset();
    modified_ = false;
    indexDirty_ = true;
    QByteArray converted;
    const std::optional<QStringConverter::Encoding> found = QStringConverter::encodingForData(wideOrUtf8);
    // A UTF-8 mark is left to the line loop below, which keeps it in bom_.
    if (found && *found != QStringConverter::Utf8) {
        // The mark says the encoding; the lines are kept as UTF-8 like those of any other file.
        wideEncoding_ = found;
        // UTF-16 marks take 2 bytes and UTF-32 marks 4; the same count is the size of one code
        // unit.
        const qsizetype markSize = *found == QStringConverter::Utf16LE || *found == QStringConverter::Utf16BE ? 2 : 4;
        const QByteArray body = wideOrUtf8.mid(markSize);
        // A unit cut short or half a surrogate pair would not come back as it was at a save.
        const qsizetype unit = markSize;
        QStringDecoder decoder(*found, QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(body);
        // Example: a UTF-16 body of 7 bytes leaves half a unit over and is refused.
        if (body.size() % unit != 0 || decoder.hasError() || !QStringView(text).isValidUtf16())
            return false;
        converted = text.toUtf8();
    }
    const QByteArray &bytes = wideEncoding_ ? converted : wideOrUtf8;
    qsizetype pos = 0;
    if (bytes.startsWith(kUtf8Bom)) {
        bom_ = kUtf8Bom;
        pos = kUtf8Bom.size();
    }
    const qsizetype n = bytes.size();
    qsizetype start = pos;
    for (qsizetype i = pos; i < n; ++i) {
        const char ch = bytes.at(i);
        if (ch != '\r' && ch != '\n')
            continue;
        // "\r\n" is one ending, and a lone "\r" or "\n" is one too, so "a\rb\n" gives two lines,
        // each keeping its own ending.
        const bool crlf = ch == '\r' && i + 1 < n && bytes.at(i + 1) == '\n';
        const qsizetype endingSize = crlf ? 2 : 1;
        lines_.push_back(ParseLine(bytes.mid(start, i - start), bytes.mid(i, endingSize)));
        // Steps over the "\n" of a CRLF pair, so it does not end a further empty line.
        i += endingSize - 1;
        start = i + 1;
    }
    // A last line without a break keeps an empty ending, so save adds none.
    if (start < n)
        lines_.push_back(ParseLine(bytes.mid(start), {}));
    return true;
}

IniFile::Line IniFile::ParseLine(QByteArray text, QByteArray ending)
{
    Line line;
    line.text = std::move(text);
    line.ending = std::move(ending);
    const QByteArray &t = line.text;
    qsizetype first = 0;
    while (first < t.size() && IsBlank(t.at(first)))
        ++first;
    // A blank line stays an Other line.
    if (first == t.size())
        return line;
    const char lead = t.at(first);
    if (lead == ';' || lead == '#')
        return line;
    if (lead == '[') {
        const qsizetype close = t.indexOf(']', first + 1);
        // "[name" without a closing bracket stays an Other line; any text after "]" is ignored.
        if (close < 0)
            return line;
        line.kind = Kind::Section;
        line.name = QString::fromUtf8(t.mid(first + 1, close - first - 1)).trimmed();
        return line;
    }
    const qsizetype eq = t.indexOf('=', first);
    if (eq < 0)
        return line;
    const QString key = QString::fromUtf8(t.mid(first, eq - first)).trimmed();
    // "=value" has no key and stays an Other line.
    if (key.isEmpty())
        return line;
    line.kind = Kind::Entry;
    line.name = key;
    qsizetype valueStart = eq + 1;
    while (valueStart < t.size() && IsBlank(t.at(valueStart)))
        ++valueStart;
    // valueStart skips only the blanks after '=', so writeString keeps "key = " as written and
    // replaces what follows it.
    line.valueStart = valueStart;
    line.value = QString::fromUtf8(t.mid(valueStart)).trimmed();
    return line;
}

QString IniFile::Fold(const QString &name)
{
    // Line breaks become blanks, outer blanks go, then the case is folded, so " Main " and "MAIN"
    // are one name.
    return TextCleaning::SingleLine(name).trimmed().toCaseFolded();
}

QString IniFile::EntryKey(const QString &section, const QString &key) const
{
    const QString folded = Fold(section);
    // The NUL separator keeps section "a" with key "bc" apart from section "ab" with key "c".
    return folded + QChar(u'\0') + KeyPart(folded, key);
}

QString IniFile::KeyPart(const QString &foldedSection, const QString &key) const
{
    // Exact sections keep the key's letter case but still drop outer blanks and line breaks.
    return exactSections_.contains(foldedSection) ? TextCleaning::SingleLine(key).trimmed() : Fold(key);
}

void IniFile::setExactKeys(const QString &section)
{
    exactSections_ << Fold(section);
    // Index keys built under the old rules no longer match, so the index must be rebuilt.
    indexDirty_ = true;
}

void IniFile::rebuildIndex() const
{
    if (!indexDirty_)
        return;
    entries_.clear();
    sections_.clear();
    QString current;
    bool inFirstOccurrence = false;
    SectionSpan *span = nullptr;
    for (int i = 0; i < int(lines_.size()); ++i) {
        const Line &line = lines_[size_t(i)];
        if (line.kind == Kind::Section) {
            // Any later header closes the open span, so a span ends where a repeated header of the
            // same name begins.
            if (span)
                span->end = i;
            span = nullptr;
            current = Fold(line.name);
            // Only a section's first header is indexed; entries under a repeated header are never
            // found, listed or changed.
            inFirstOccurrence = !sections_.contains(current);
            if (inFirstOccurrence) {
                span = &sections_[current];
                span->header = i;
                // lastEntry starts at the header, so the first key added to an empty section goes
                // right after it.
                span->lastEntry = i;
            }
        } else if (line.kind == Kind::Entry && inFirstOccurrence) {
            const QString key = current + QChar(u'\0') + KeyPart(current, line.name);
            // A key repeated within the section keeps the line where it first appears.
            if (!entries_.contains(key))
                entries_.insert(key, i);
            span->lastEntry = i;
        }
    }
    if (span)
        span->end = int(lines_.size());
    indexDirty_ = false;
}

const IniFile::Line *IniFile::findEntry(const QString &section, const QString &key) const
{
    rebuildIndex();
    const auto it = entries_.constFind(EntryKey(section, key));
    // The pointer points into lines_ and holds only until lines are inserted or removed.
    return it == entries_.constEnd() ? nullptr : &lines_[size_t(*it)];
}

bool IniFile::hasSection(const QString &section) const
{
    rebuildIndex();
    return sections_.contains(Fold(section));
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    rebuildIndex();
    QStringList names;
    for (const Line &line : lines_) {
        // A name is listed only at its indexed header line, so a repeated section appears once,
        // spelled as in its first header.
        if (line.kind == Kind::Section && sections_.value(Fold(line.name)).header == int(&line - lines_.data()))
            names << line.name;
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    rebuildIndex();
    const auto it = sections_.constFind(Fold(section));
    if (it == sections_.constEnd())
        return {};
    const QString folded = Fold(section);
    const QString prefix = folded + QChar(u'\0');
    QStringList names;
    for (int i = it->header + 1; i < it->end; ++i) {
        const Line &line = lines_[size_t(i)];
        // A key counts only when the index points at this very line, which leaves out later
        // duplicates.
        if (line.kind == Kind::Entry && entries_.value(prefix + KeyPart(folded, line.name), -1) == i)
            names << line.name;
    }
    return names;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const Line *line = findEntry(section, key);
    return line ? line->value : fallback;
}

bool IniFile::readBool(const QString &section, const QString &key, bool fallback) const
{
    const Line *line = findEntry(section, key);
    if (!line)
        return fallback;
    bool ok = false;
    const int value = line->value.toInt(&ok);
    // "yes" or "true" are not numbers and give the fallback; "2" is true.
    return ok ? value != 0 : fallback;
}

int IniFile::readInt(const QString &section, const QString &key, int fallback) const
{
    const Line *line = findEntry(section, key);
    if (!line)
        return fallback;
    bool ok = false;
    const int value = line->value.toInt(&ok);
    return ok ? value : fallback;
}

QByteArray IniFile::lineEnding() const
{
    // New lines copy the first ending found, so a CRLF file stays CRLF; with none found the
    // platform's usual ending is used.
    for (const Line &line : lines_) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

void IniFile::insertLine(int position, Line line)
{
    // Appending after a last line without a break gives that line one first, or the two lines
    // would run together.
    if (position == int(lines_.size()) && !lines_.empty() && lines_.back().ending.isEmpty())
        lines_.back().ending = lineEnding();
    if (line.ending.isEmpty())
        line.ending = lineEnding();
    lines_.insert(lines_.begin() + position, std::move(line));
    modified_ = true;
    if (indexDirty_)
        return;
    // Shift the index past the new line instead of rebuilding it, so that writing many new
    // keys (a long queue file) stays linear.
    for (int &entry : entries_) {
        // Example: an insert at 5 moves an entry at 5 to 6 and leaves one at 4.
        if (entry >= position)
            ++entry;
    }
    for (SectionSpan &span : sections_) {
        if (span.header >= position)
            ++span.header;
        if (span.lastEntry >= position)
            ++span.lastEntry;
        if (span.end >= position)
            ++span.end;
    }
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString cleanValue = TextCleaning::SingleLine(value);
    rebuildIndex();
    const auto entry = entries_.constFind(EntryKey(section, key));
    if (entry != entries_.constEnd()) {
        Line &line = lines_[size_t(*entry)];
        // The stored value is trimmed, so a new value with outer blanks counts as a change.
        if (line.value == cleanValue)
            return;
        // Only the bytes from valueStart on are replaced; the key and the blanks before the value
        // stay, so valueStart stays valid.
        line.text = line.text.left(line.valueStart) + cleanValue.toUtf8();
        line.value = cleanValue.trimmed();
        modified_ = true;
        return;
    }
    const QByteArray entryText = TextCleaning::SingleLine(key).trimmed().toUtf8() + '=' + cleanValue.toUtf8();
    const auto span = sections_.find(Fold(section));
    if (span != sections_.end()) {
        // The new key goes after the section's last entry, ahead of any comments or blank lines
        // that follow it.
        const int position = span->lastEntry + 1;
        insertLine(position, ParseLine(entryText, {}));
        // insertLine has already shifted the rest of the index; only the new line's own positions
        // are recorded here.
        span->lastEntry = position;
        entries_.insert(EntryKey(section, key), position);
        return;
    }
    const int end = int(lines_.size());
    // A missing section is appended with its header and then its key, and the index is left for a
    // rebuild.
    insertLine(end, ParseLine('[' + TextCleaning::SingleLine(section).trimmed().toUtf8() + ']', {}));
    insertLine(end + 1, ParseLine(entryText, {}));
    indexDirty_ = true;
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInt(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::removeSection(const QString &section)
{
    const QString folded = Fold(section);
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    bool removing = false;
    for (Line &line : lines_) {
        // Removal runs from a matching header up to the next header of another name, so every
        // occurrence of the section goes.
        if (line.kind == Kind::Section)
            removing = Fold(line.name) == folded;
        // modified_ is set only when a line is actually dropped.
        if (removing)
            modified_ = true;
        else
            kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
    indexDirty_ = true;
}
