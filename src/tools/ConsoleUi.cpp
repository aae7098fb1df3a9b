/*
 * Implements the console Ui. Every question, warning and error goes through PrintError to standard
 * error with a "brindle-db: " prefix. Warnings and No answers are recorded for the caller to read
 * afterwards.
 */
#include "ConsoleUi.h"

#include <cstdio>

ConsoleUi::ConsoleUi(bool answerYes)
    : answerYes_(answerYes)
{
}

void ConsoleUi::PrintError(const QString &text)
{
    QString lines = text;
    // Message boxes break lines with a carriage return.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // "\r\n" is handled first, so "a\r\nb" gives one line break, not two.
    lines.replace(u'\r', u'\n');
    // Only the first line carries the prefix.
    const QByteArray bytes = QStringLiteral("brindle-db: %1\n").arg(lines).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

Ui::Answer ConsoleUi::ask(const QString &text, bool, Kind)
{
    PrintError(text);
    if (answerYes_)
        return Answer::Yes;
    // Once set it stays set, so one No marks the whole run.
    declined_ = true;
    return Answer::No;
}

void ConsoleUi::warn(const QString &text, Kind)
{
    ++warnings_;
    PrintError(text);
}

std::optional<QString> ConsoleUi::askText(const QString &, const QString &, const QString &)
{
    // exchange empties the answer, so a second askText without a new setTextAnswer returns
    // nothing.
    return std::exchange(textAnswer_, std::nullopt);
}

QStringList ConsoleUi::pickFiles(const QString &, const QString &)
{
    return {};
}

QString ConsoleUi::pickFolder(const QString &)
{
    return {};
}

QString ConsoleUi::pickSaveFile(const QString &, const QString &)
{
    return {};
}

void ConsoleUi::addLogLine(const QString &)
{
    // The per-file lines and the summary say what a console user needs; failures are warnings.
}

void ConsoleUi::setProgress(Bar, int, int)
{
}

void ConsoleUi::refreshViews()
{
}
