/*
 * Keeps at most one Qt translator installed at a time, held in a function-local static together
 * with the code it was loaded for. Use first removes whatever is installed, then checks the code,
 * turns "-" into "_" and loads qtbase_<code> from Qt's translations folder. Only a translator that
 * loaded is installed and recorded, so a failed call leaves Qt's texts in English and Current
 * empty.
 */
#include "i18n/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>

namespace QtTranslation {

namespace {

struct Installed
{
    std::unique_ptr<QTranslator> translator;
    QString code;
};

Installed &State()
{
    static Installed installed;
    return installed;
}

void Remove()
{
    Installed &installed = State();
    // Taken out of the application before reset deletes it, so Qt never keeps a pointer to a
    // destroyed translator.
    if (installed.translator)
        QCoreApplication::removeTranslator(installed.translator.get());
    installed.translator.reset();
    installed.code.clear();
}

} // namespace

bool IsLanguageCode(const QString &code)
{
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,8}([-_][A-Za-z0-9]{1,8})*$"));
    return code.size() <= 35 && tag.match(code).hasMatch();
}

bool Use(const QString &code)
{
    // Runs before the code is checked, so every failing call below still leaves no translation
    // installed.
    Remove();
    if (!IsLanguageCode(code))
        return false;
    // Qt names its files with "_" between the parts: qtbase_pt_BR.qm.
    QString fileCode = code;
    fileCode.replace(u'-', u'_');
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + fileCode, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // An empty file (English has one) translates nothing; installing it does no harm.
    QCoreApplication::installTranslator(translator.get());
    // Ownership moves into the shared state only after installing; on a failed load the unique_ptr
    // deletes the translator instead.
    State().translator = std::move(translator);
    State().code = code;
    return true;
}

QString Current()
{
    return State().code;
}

} // namespace QtTranslation
