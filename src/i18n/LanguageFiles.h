#pragma once

#include <QString>
#include <QStringList>

// The language files (".lng") the options dialog offers. The program folder's come first, then
// those shipped with the program (beside it, in its "lang" folder, or in ../share/brindle/lang);
// a name found in several folders is offered once (letter case ignored), from the first folder.
namespace LanguageFiles {

// Both folders are host folders ending with "/".
QStringList Find(const QString &programFolder, const QString &installFolder);

// The entry of `languages` equal to `name` without regard to letter case; the first entry when
// none is equal; `name` itself when the list is empty (the setting is then kept as it was).
QString Select(const QStringList &languages, const QString &name);

// The host path of a language file: in the first folder that holds it, else in the program folder.
QString PathOf(const QString &programFolder, const QString &installFolder, const QString &fileName);

} // namespace LanguageFiles
