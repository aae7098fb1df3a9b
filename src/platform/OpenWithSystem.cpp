/*
 * Opens a host file without waiting for it, running shell scripts through /bin/sh and everything
 * else through the desktop's default handler.
 */
#include "OpenWithSystem.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

bool OpenWithSystem(const QString &hostPath)
{
    const QFileInfo info(hostPath);
#ifndef Q_OS_WIN
    // The suffix test ignores case, so RUN.SH also goes to /bin/sh.
    if (info.suffix().compare(QLatin1String("sh"), Qt::CaseInsensitive) == 0)
        return QProcess::startDetached(QStringLiteral("/bin/sh"), {info.absoluteFilePath()}, info.absolutePath());
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
