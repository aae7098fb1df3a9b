/*
 * Splits encoder console output into lines and finds LAME's progress among them. feed keeps the
 * bytes of the unfinished line in pending_ and moves each ended line into done_. replaceLast_
 * makes the next line overwrite one ended by a lone "\r". pendingCr_ carries a "\r" across the end
 * of a chunk, so "\r\n" split over two chunks still counts as one line ending.
 */
#include "RedirectList.h"

void RedirectList::feed(const QByteArray &chunk)
{
    for (const char ch : chunk) {
        if (pendingCr_) {
            pendingCr_ = false;
            // The line was already stored when its "\r" arrived, so this "\n" adds no empty line.
            if (ch == '\n') {
                // "\r\n" ends the line for good after all.
                replaceLast_ = false;
                continue;
            }
        }
        if (ch != '\r' && ch != '\n') {
            pending_.append(ch);
            continue;
        }
        // Bytes are decoded only once their line ends, so a UTF-8 character split across two
        // chunks is decoded whole.
        const QString line = QString::fromUtf8(pending_);
        pending_.clear();
        if (replaceLast_ && !done_.isEmpty())
            done_.last() = line;
        else
            done_.append(line);
        // Example: "10%\r20%\r\n" leaves the single line "20%".
        replaceLast_ = ch == '\r';
        pendingCr_ = ch == '\r';
    }
}

void RedirectList::clear()
{
    done_.clear();
    pending_.clear();
    replaceLast_ = false;
    pendingCr_ = false;
}

QStringList RedirectList::lines() const
{
    QStringList all = done_;
    // An unfinished line comes after the finished ones without replacing any: it may be a
    // progress line cut in two.
    if (!pending_.isEmpty())
        all.append(QString::fromUtf8(pending_));
    return all;
}

int EncoderProgress(const QStringList &redirectList)
{
    const QLatin1String mark("%)|");
    for (auto it = redirectList.crbegin(); it != redirectList.crend(); ++it) {
        const QString &line = *it;
        // Example: from " 512/2048 ( 25%)| 0:01" the text before "%)|" and after "(" is " 25",
        // which gives 25.
        if (!line.contains(u'/') || !line.contains(u'(') || !line.contains(mark))
            continue;
        QString before = line.left(line.indexOf(mark));
        before = before.mid(before.indexOf(u'(') + 1).trimmed();
        bool ok = false;
        const int value = before.toInt(&ok);
        // The newest matching line decides the result even when its number cannot be read: that
        // gives 0, and older lines are not tried.
        return ok ? value : 0;
    }
    return -1;
}
