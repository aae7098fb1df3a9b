/*
 * Formats one log line with the minutes padded to two digits: 9:05 gives "(9:05) ".
 */
#include "platform/LogLine.h"

QString LogLineText(const QTime &time, const QString &message)
{
    return u'(' + QString::number(time.hour()) + u':' + QStringLiteral("%1").arg(time.minute(), 2, 10, QChar(u'0')) +
           QLatin1String(") ") + message;
}
