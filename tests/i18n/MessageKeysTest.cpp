// The message keys the program's sources ask for: asking for a key that is not registered
// throws, so a mistyped key would end the program on the first error that shows it.

#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class MessageKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyInTheSourcesIsRegisteredOnce()
    {
        QSet<QString> registered;
        for (const auto &[key, text] : MessageTexts::EnglishTexts()) {
            QVERIFY2(!registered.contains(key), qPrintable("registered twice: " + key));
            registered.insert(key);
        }

        // Msg(u"key"), MsgWith(u"key", ...) and MsgCount(u"key", ...) with the key written in place.
        static const QRegularExpression use(QStringLiteral("\\bMsg(?:With|Count)?\\(\\s*u\"((?:[^\"\\\\]|\\\\.)*)\""));
        int uses = 0;
        QStringList unknown;
        QDirIterator files(QStringLiteral(BRINDLE_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : use.globalMatch(text)) {
                ++uses;
                const QString key = match.captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\""));
                if (!registered.contains(key))
                    unknown << files.fileName() + QStringLiteral(": ") + key;
            }
        }
        QVERIFY2(uses > 100, "the sources were not found");
        QVERIFY2(unknown.isEmpty(), qPrintable("keys that are not registered:\n" + unknown.join(u'\n')));
    }
};

BRINDLE_TEST(MessageKeysTest)
#include "MessageKeysTest.moc"
