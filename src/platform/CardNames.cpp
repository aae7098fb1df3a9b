#include "CardNames.h"

#include "FileCopy.h"
#include "FreeNames.h"

#include "i18n/MessageTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace CardNames {

namespace {

// What the rename template's cleaning makes of a character the card refuses; the character itself
// when the card takes it.
QChar CardCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F)
        return u' ';
    switch (u) {
    case u'/':
    case u'|':
    case u'\\':
    case u'*':
    case u'?':
    case u'>':
    case u'<':
        return u' ';
    case u':':
        return u'.';
    case u'"':
        return u'\'';
    default:
        return c;
    }
}

bool IsBlankOrDot(QChar c)
{
    return c == u' ' || c == u'.';
}

// The position where the extension starts, or the size of `name` when it has none.
qsizetype ExtensionStart(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || name.size() - dot > kMaxExtension)
        return name.size();
    return dot;
}

// The UTF-8 bytes of the character that ends at `end` (exclusive) in `text`, and how many
// UTF-16 units it takes (2 for a surrogate pair).
int LastCharacter(const QString &text, qsizetype end, int *bytes)
{
    const char16_t last = text.at(end - 1).unicode();
    if (QChar::isLowSurrogate(last) && end >= 2 && QChar::isHighSurrogate(text.at(end - 2).unicode())) {
        *bytes = 4;
        return 2;
    }
    *bytes = last < 0x80 ? 1 : last < 0x800 ? 2 : 3;
    return 1;
}

qsizetype Utf8Size(const QString &text)
{
    return text.toUtf8().size();
}

// `stem` + `middle` + `extension`, with `stem` shortened from its end until the whole fits.
QString ShortenedToFit(QString stem, const QString &middle, const QString &extension, const Rules &rules)
{
    qsizetype units = stem.size() + middle.size() + extension.size();
    qsizetype bytes = Utf8Size(stem) + Utf8Size(middle) + Utf8Size(extension);
    auto fits = [&] {
        return (!rules.fatFamily || units <= kMaxUtf16) && (rules.maxUtf8Bytes <= 0 || bytes <= rules.maxUtf8Bytes);
    };
    qsizetype end = stem.size();
    while (end > 0 && !fits()) {
        int characterBytes = 0;
        const int taken = LastCharacter(stem, end, &characterBytes);
        end -= taken;
        units -= taken;
        bytes -= characterBytes;
    }
    stem.truncate(end);
    // The count above takes a lone surrogate for three bytes; the encoder has the last word.
    while (!stem.isEmpty() && !Fits(stem + middle + extension, rules)) {
        int characterBytes = 0;
        stem.chop(LastCharacter(stem, stem.size(), &characterBytes));
    }
    // A cut name must not end in a dot or a space either.
    if (rules.fatFamily && middle.isEmpty() && extension.isEmpty()) {
        while (!stem.isEmpty() && IsBlankOrDot(stem.back()))
            stem.chop(1);
    }
    return stem + middle + extension;
}

bool IsDeviceName(QStringView stem)
{
    static const QStringList names = {
        QStringLiteral("CON"), QStringLiteral("PRN"),    QStringLiteral("AUX"),
        QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
    };
    for (const QString &device : names) {
        if (stem.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    if (stem.size() != 4)
        return false;
    const QStringView kind = stem.left(3);
    if (kind.compare(u"COM", Qt::CaseInsensitive) != 0 && kind.compare(u"LPT", Qt::CaseInsensitive) != 0)
        return false;
    const char16_t digit = stem.at(3).unicode();
    // The superscript digits count as well.
    return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

#ifdef Q_OS_UNIX
// Creates and removes `name` in `folder`; 0 when that worked, else the error number.
int TryCreate(const QString &folder, const QString &name)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(path.constData());
    return 0;
}
#endif

} // namespace

Rules RulesOf(const QString &hostFolder, bool card)
{
    Rules rules;
#ifdef Q_OS_UNIX
    // The probes carry the temporary suffix, so that a killed run's leftover is cleaned up with
    // the others.
    const QString probe = QLatin1String(".brindle-probe-") + QString::number(QCoreApplication::applicationPid());
    if (!card)
        rules.fatFamily = TryCreate(hostFolder, probe + QLatin1Char('?') + FileCopy::kTemporarySuffix) != 0;
    const long nameMax = ::pathconf(QFile::encodeName(hostFolder).constData(), _PC_NAME_MAX);
    if (nameMax > 0 && nameMax < 3 * kMaxUtf16) {
        // A name of two-byte letters longer than the byte limit but well within kMaxUtf16
        // characters: a file system that counts characters takes it.
        const QString longName = probe + QString((nameMax + 1) / 2 + 1, QChar(0x044F)) + FileCopy::kTemporarySuffix;
        if (TryCreate(hostFolder, longName) != 0)
            rules.maxUtf8Bytes = int(nameMax);
    }
#else
    Q_UNUSED(hostFolder);
    Q_UNUSED(card);
#endif
    return rules;
}

Rules AssumedRulesOf(const QString &hostFolder)
{
    Rules rules;
#ifdef Q_OS_UNIX
    QString folder = hostFolder;
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        folder = parent == folder ? QString() : parent;
    }
    if (folder.isEmpty())
        return rules;
    const long nameMax = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (nameMax > 0 && nameMax < 3 * kMaxUtf16)
        rules.maxUtf8Bytes = int(nameMax);
#else
    Q_UNUSED(hostFolder);
#endif
    return rules;
}

bool Fits(const QString &name, const Rules &rules)
{
    if (rules.fatFamily && name.size() > kMaxUtf16)
        return false;
    return rules.maxUtf8Bytes <= 0 || Utf8Size(name) <= rules.maxUtf8Bytes;
}

QString CardName(const QString &name, const Rules &rules)
{
    QString clean = name;
    if (rules.fatFamily) {
        for (QChar &c : clean)
            c = CardCharacter(c);
        while (!clean.isEmpty() && IsBlankOrDot(clean.back()))
            clean.chop(1);
    }
    const qsizetype dot = ExtensionStart(clean);
    QString stem = clean.left(dot);
    const QString extension = clean.mid(dot);
    if (rules.fatFamily && stem.isEmpty())
        stem = Msg(u"card_name_empty");
    if (rules.fatFamily && rules.deviceNames) {
        // Windows takes the part before the first dot, without trailing blanks, for the device.
        qsizetype end = stem.indexOf(u'.');
        if (end < 0)
            end = stem.size();
        qsizetype deviceEnd = end;
        while (deviceEnd > 0 && stem.at(deviceEnd - 1) == u' ')
            --deviceEnd;
        if (IsDeviceName(QStringView(stem).left(deviceEnd)))
            stem.insert(end, u'_');
    }
    if (Fits(stem + extension, rules))
        return stem + extension;
    return ShortenedToFit(stem, {}, extension, rules);
}

QString Numbered(const QString &name, int n, const Rules &rules)
{
    const QString numbered = FreeNames::Numbered(name, n);
    if (Fits(numbered, rules))
        return numbered;
    const qsizetype dot = ExtensionStart(name);
    return ShortenedToFit(name.left(dot), QStringLiteral(" (%1)").arg(n), name.mid(dot), rules);
}

} // namespace CardNames
