#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and writes for tests.
namespace FileFixture {

// The file's bytes; empty when it cannot be read.
QByteArray ReadAll(const QString &path);
// Writes the file whole, creating missing folders; fails the running test when it cannot.
void WriteAll(const QString &path, const QByteArray &bytes);

} // namespace FileFixture
