#include "PlaylistFile.h"

#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QUrl>

// Layout notes.
//  M3U/M3U8: one entry a line; lines starting with "#" are comments, except
//    "#EXTM3U" (first line of an extended list), "#EXTINF:<seconds>[ attributes],<title>" (says
//    what the next entry is; -1 seconds for an unknown length) and "#PLAYLIST:<name>".
//  PLS: "[playlist]", then key=value lines: FileN (the entry), TitleN, LengthN (seconds, -1 for
//    unknown), NumberOfEntries, Version. N counts from 1; the entries are in the order of N,
//    whatever order the lines come in.

namespace {

// A list file larger than this is no playlist a person keeps (100 000 entries fit in a few MB).
constexpr qint64 kMaxListBytes = 64 * 1024 * 1024;
// How many files a warning names before it says how many more there are.
constexpr qsizetype kNamedInWarning = 30;

const QRegularExpression &SchemeRule()
{
    static const QRegularExpression rule(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*)://"));
    return rule;
}

bool IsDriveEntry(const QString &entry)
{
    return entry.size() >= 2 && entry.at(1) == u':' && entry.at(0).isLetter() && entry.at(0).unicode() < 128;
}

enum class Kind { Entry, Url };

// Where an entry of a list in `listFolder` (a host folder with "/") points: a program path, or
// the entry itself when it is a URL of another scheme than "file". Empty for an empty entry.
QString Resolve(const QString &written, const QString &listFolder, Kind *kind)
{
    *kind = Kind::Entry;
    QString entry = written.trimmed();
    if (entry.isEmpty())
        return {};
    if (!IsDriveEntry(entry)) {
        const QRegularExpressionMatch scheme = SchemeRule().match(entry);
        if (scheme.hasMatch()) {
            if (scheme.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
                *kind = Kind::Url;
                return entry;
            }
            const QString local = QUrl(entry).toLocalFile();
            if (local.isEmpty()) {
                *kind = Kind::Url;
                return entry;
            }
            entry = local;
        }
    }
#ifndef Q_OS_WIN
    // Without drive letters on the host, a drive path stays one: the drive table maps it.
    if (IsDriveEntry(entry)) {
        entry.replace(u'/', u'\\');
        return entry;
    }
#endif
    entry.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(entry) || entry.startsWith(u'/'))
        return QDir::cleanPath(entry);
    return QDir::cleanPath(listFolder + u'/' + entry);
}

// The play time an #EXTINF or LengthN gives: its leading whole number; -1 when it gives none.
qint64 SecondsOf(QStringView text)
{
    text = text.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    bool ok = false;
    const qint64 seconds = text.left(end).toLongLong(&ok);
    return ok && seconds >= 0 ? seconds : -1;
}

// The comma before an #EXTINF's title: the first one outside the double quotes of attribute
// values (#EXTINF:-1 tvg-name="a, b",Title); -1 when there is none.
qsizetype TitleComma(QStringView info)
{
    bool quoted = false;
    for (qsizetype i = 0; i < info.size(); ++i) {
        if (info.at(i) == u'"')
            quoted = !quoted;
        else if (info.at(i) == u',' && !quoted)
            return i;
    }
    return -1;
}

QStringList LinesOf(const QString &text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(u'\r', u'\n');
    return unified.split(u'\n');
}

bool IsPls(const QString &listPath, const QStringList &lines)
{
    if (FilePaths::LowerExtension(listPath) == QLatin1String(".pls"))
        return true;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed.compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

// One entry of a list as written, with what the list says about it.
struct Written
{
    QString text;
    qint64 seconds = -1;
    QString title;
};

QList<Written> ReadM3u(const QStringList &lines, QString *name)
{
    QList<Written> written;
    Written next;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#')) {
            if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
                const QStringView info = QStringView(line).mid(8);
                const qsizetype comma = TitleComma(info);
                // Attributes may follow the seconds before the comma (#EXTINF:-1 tvg-id="x",Title).
                next.seconds = SecondsOf(comma < 0 ? info : info.left(comma));
                next.title = comma < 0 ? QString() : info.mid(comma + 1).trimmed().toString();
            } else if (line.startsWith(QLatin1String("#PLAYLIST:"), Qt::CaseInsensitive)) {
                *name = line.mid(10).trimmed();
            }
            continue;
        }
        next.text = line;
        written.append(std::exchange(next, {}));
    }
    return written;
}

QList<Written> ReadPls(const QStringList &lines)
{
    QMap<qint64, Written> byNumber;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (line.isEmpty() || line.startsWith(u'[') || line.startsWith(u';') || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        for (const QLatin1String prefix : {QLatin1String("file"), QLatin1String("title"), QLatin1String("length")}) {
            if (!key.startsWith(prefix))
                continue;
            bool ok = false;
            const qint64 number = QStringView(key).mid(prefix.size()).toLongLong(&ok);
            if (!ok || number < 0 || key.size() == prefix.size() || !key.at(prefix.size()).isDigit())
                break;
            Written &entry = byNumber[number];
            if (prefix == QLatin1String("file"))
                entry.text = value;
            else if (prefix == QLatin1String("title"))
                entry.title = value;
            else
                entry.seconds = SecondsOf(value);
            break;
        }
        // NumberOfEntries and Version say nothing an entry needs: every FileN is read.
    }
    QList<Written> written;
    for (const Written &entry : std::as_const(byNumber)) {
        if (!entry.text.isEmpty())
            written.append(entry);
    }
    return written;
}

// The volume (drive) that holds a host path, by the nearest folder that exists.
QString VolumeRoot(const QString &hostPath)
{
    QFileInfo info(hostPath);
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return {};
        info = QFileInfo(parent);
    }
    const QStorageInfo volume(info.absoluteFilePath());
    return volume.isValid() ? volume.rootPath() : QString();
}

} // namespace

namespace PlaylistFile {

bool IsPlaylistPath(const QString &path)
{
    const QString extension = FilePaths::LowerExtension(path);
    return extension == QLatin1String(".m3u") || extension == QLatin1String(".m3u8") ||
           extension == QLatin1String(".pls");
}

QString FileFilter()
{
    return Msg(u"playlist_file_filter") + QStringLiteral(" (*.m3u *.m3u8 *.pls)");
}

QString DecodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

Contents Parse(const QByteArray &bytes, const QString &listPath, const std::function<bool(const QString &)> &exists)
{
    Contents contents;
    const QFileInfo list(listPath);
    contents.name = list.completeBaseName().isEmpty() ? list.fileName() : list.completeBaseName();
    const QString text = DecodeText(bytes);
    // Text lists hold no NUL; a file that does is something else renamed.
    if (text.contains(QChar(0))) {
        contents.error = MsgWith(u"playlist_not_text", QDir::toNativeSeparators(listPath));
        return contents;
    }
    const QStringList lines = LinesOf(text);
    QString listed;
    const QList<Written> written = IsPls(listPath, lines) ? ReadPls(lines) : ReadM3u(lines, &listed);
    if (!listed.isEmpty())
        contents.name = listed;
    const QString folder = QDir::cleanPath(list.absolutePath());
    for (const Written &entry : written) {
        Kind kind = Kind::Entry;
        const QString path = Resolve(entry.text, folder, &kind);
        if (path.isEmpty())
            continue;
        if (kind == Kind::Url)
            contents.urls << path;
        else if (exists && !exists(path))
            contents.missing << path;
        else
            contents.entries.append({path, entry.seconds, entry.title});
    }
    return contents;
}

Contents Read(const QString &listPath)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) {
        Contents contents;
        contents.name = QFileInfo(listPath).completeBaseName();
        contents.error = MsgWith(u"playlist_unreadable", {QDir::toNativeSeparators(listPath), file.errorString()});
        return contents;
    }
    if (file.size() > kMaxListBytes) {
        Contents contents;
        contents.name = QFileInfo(listPath).completeBaseName();
        contents.error = MsgWith(u"playlist_too_large", QDir::toNativeSeparators(listPath));
        return contents;
    }
    const QByteArray bytes = file.read(kMaxListBytes + 1);
    return Parse(bytes, listPath, [](const QString &path) {
        const QString host = HostPath(path);
        return !host.isEmpty() && QFileInfo::exists(host);
    });
}

QByteArray M3u8(const QString &name, const QList<Entry> &entries)
{
    // One line each: a line break inside a value would start a line of its own.
    const auto oneLine = [](QString text) {
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        return text.trimmed();
    };
    QString text = QStringLiteral("#EXTM3U\n");
    if (!oneLine(name).isEmpty())
        text += QStringLiteral("#PLAYLIST:") + oneLine(name) + u'\n';
    for (const Entry &entry : entries) {
        text += QStringLiteral("#EXTINF:") + QString::number(entry.seconds < 0 ? -1 : entry.seconds) + u',' +
                oneLine(entry.title) + u'\n';
        text += entry.path + u'\n';
    }
    return text.toUtf8();
}

QString PathInList(const QString &hostPath, const QString &listFolder, QHash<QString, QString> *volumes)
{
    const auto volumeOf = [volumes](const QString &folder) {
        if (!volumes)
            return VolumeRoot(folder);
        auto known = volumes->constFind(folder);
        if (known == volumes->cend())
            known = volumes->insert(folder, VolumeRoot(folder));
        return *known;
    };
    const QString root = volumeOf(QFileInfo(hostPath).absolutePath());
    if (!root.isEmpty() && root == volumeOf(QDir::cleanPath(listFolder)))
        return QDir::toNativeSeparators(QDir(listFolder).relativeFilePath(hostPath));
    return QDir::toNativeSeparators(QDir::cleanPath(hostPath));
}

QStringList FirstLines(const QStringList &lines)
{
    if (lines.size() <= kNamedInWarning)
        return lines;
    const qsizetype more = lines.size() - kNamedInWarning;
    return lines.first(kNamedInWarning) << MsgCount(u"playlist_more_entries", more);
}

} // namespace PlaylistFile
