/*
 * Keeps a case-folded set of the names taken in one folder, guarded by one mutex, so workers can
 * claim, take, release or test names at the same time; claim numbers the wanted name until its
 * folded form is free and then takes that form.
 */
#include "FreeNames.h"

FreeNames::FreeNames(const QStringList &takenNames, const CardNames::Rules &rules)
    : rules_(rules)
{
    for (const QString &name : takenNames)
        taken_.insert(name.toCaseFolded());
}

QString FreeNames::Numbered(const QString &name, int n)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    // A dot at the start counts as no extension: ".hidden" with 3 gives ".hidden (3)", while
    // "a.mp3" gives "a (3).mp3".
    if (dot <= 0)
        return name + suffix;
    return name.left(dot) + suffix + name.mid(dot);
}

QString FreeNames::claim(const QString &wanted)
{
    QMutexLocker locker(&mutex_);
    QString name = wanted;
    // Numbering starts at 2 and varies the original wanted name each time, not the previous try.
    for (int n = 2; taken_.contains(name.toCaseFolded()); ++n)
        name = CardNames::Numbered(wanted, n, rules_);
    taken_.insert(name.toCaseFolded());
    return name;
}

bool FreeNames::take(const QString &name)
{
    QMutexLocker locker(&mutex_);
    const QString key = name.toCaseFolded();
    if (taken_.contains(key))
        return false;
    taken_.insert(key);
    return true;
}

void FreeNames::release(const QString &name)
{
    QMutexLocker locker(&mutex_);
    taken_.remove(name.toCaseFolded());
}

bool FreeNames::isTaken(const QString &name) const
{
    QMutexLocker locker(&mutex_);
    return taken_.contains(name.toCaseFolded());
}
