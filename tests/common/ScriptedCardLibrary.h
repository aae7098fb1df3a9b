#pragma once

#include "platform/CardLibrary.h"

#include <QString>
#include <QStringList>

// A card library whose answers the test sets, recording every call as "connect" or "disk".
class ScriptedCardLibrary : public CardLibrary
{
public:
    quint8 connectResult = 0;
    char diskResult = 'E';
    QStringList calls;

    void attach(char letter)
    {
        connectResult = 1;
        diskResult = letter;
    }
    void remove() { connectResult = 0; }

    quint8 connect(int argument) override
    {
        calls << QStringLiteral("connect(%1)").arg(argument);
        return connectResult;
    }
    char disk(char argument) override
    {
        calls << QStringLiteral("disk(%1)").arg(QLatin1Char(argument));
        return diskResult;
    }
};
