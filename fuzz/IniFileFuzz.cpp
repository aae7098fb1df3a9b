// The INI reader (settings and queue files) over any bytes: the text it would save is the file
// byte for byte, every key it lists can be read, and a key written into the file reads back
// after the saved text is parsed again, without changing any other key.

#include "FuzzCheck.h"

#include "platform/IniFile.h"

#include <QHash>

namespace {

using Values = QHash<QString, QString>;

// Every section's keys with the value that reading finds (the first occurrence of a name).
Values AllValues(const IniFile &ini)
{
    Values values;
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section)) {
            FUZZ_CHECK(ini.hasKey(section, key));
            const QString name = section.toCaseFolded() + u'\n' + key.toCaseFolded();
            if (!values.contains(name))
                values.insert(name, ini.readString(section, key));
        }
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    IniFile ini;
    ini.setBytes(bytes);
    FUZZ_CHECK(ini.toBytes() == bytes);
    FUZZ_CHECK(!ini.isModified());
    const Values before = AllValues(ini);
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section)) {
            ini.readBool(section, key, false);
            ini.readInt(section, key, 0);
        }
    }

    // A value with a line break in it stays on one line.
    const QString section = QStringLiteral("SETTINGS");
    const QString key = QStringLiteral("FuzzKey");
    ini.writeString(section, key, QStringLiteral("one\ntwo"));
    IniFile reread;
    reread.setBytes(ini.toBytes());
    FUZZ_CHECK(reread.readString(section, key) == QLatin1String("one two"));

    Values expected = before;
    expected.insert(section.toCaseFolded() + u'\n' + key.toCaseFolded(), QStringLiteral("one two"));
    FUZZ_CHECK(AllValues(reread) == expected);
    return 0;
}
