#pragma once

#include "CardNames.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

// The file names of one folder that are spoken for during a run: names that other rows point at,
// and names that a worker of the run has placed or is placing. A worker claims the name it wants
// and gets it, or the first free " (n)" variant of it, so that one track never overwrites
// another's file. Names are compared without regard to letter case (the card's file system
// ignores it). A " (n)" variant keeps within the folder's name rules, its stem shortened where the
// number would not fit. Thread-safe: the copy and conversion workers claim from one set.
class FreeNames
{
public:
    explicit FreeNames(const QStringList &takenNames = {}, const CardNames::Rules &rules = {});

    const CardNames::Rules &rules() const { return rules_; }

    // `wanted` when it is free, else "stem (2).ext", "stem (3).ext", ... (CardNames::Numbered);
    // the name returned is taken from now on.
    QString claim(const QString &wanted);
    // Takes exactly `name`; false when it was already taken.
    bool take(const QString &name);
    // Gives a claimed name back (its file did not arrive).
    void release(const QString &name);
    bool isTaken(const QString &name) const;

    // "stem (n).ext" for "stem.ext" ("name (n)" without an extension).
    static QString Numbered(const QString &name, int n);

private:
    const CardNames::Rules rules_;
    mutable QMutex mutex_;
    QSet<QString> taken_; // case-folded
};
