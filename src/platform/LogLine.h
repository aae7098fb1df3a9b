#pragma once

#include <QString>
#include <QTime>

// A line of the log: "(" + the time of day as h:nn (24-hour clock, hours without a leading
// zero) + ") " + the message.
QString LogLineText(const QTime &time, const QString &message);
