/*
 * Reads and writes whole files for tests.
 */
#include "FileFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace FileFixture {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, just like an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are created first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // QVERIFY returns from WriteAll only, so the test is marked failed but the caller keeps
    // running.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace FileFixture
