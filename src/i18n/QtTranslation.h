#pragma once

#include <QString>

// Qt's own texts (the standard buttons, the file dialogs, the context menus of edit boxes) in
// the language a language file names. Our own texts come from the language files; these come
// from Qt's translation files (qtbase_<code>.qm in Qt's translations folder).
// User-interface thread.
namespace QtTranslation {

// Whether `code` is a language code we look up a file for: a BCP 47 tag of letters and digits
// in parts joined by "-" or "_" ("ru", "pt-BR"), at most 35 characters. Anything else (a path,
// dots, spaces) is refused, so that a language file cannot name a file elsewhere.
bool IsLanguageCode(const QString &code);

// Installs Qt's translation for `code` and removes the one installed before. An empty or
// invalid code, or a language Qt has no file for, leaves Qt's texts in English. Returns
// whether a translation is installed now.
bool Use(const QString &code);

// The code of the translation installed now; empty when Qt's texts are in English.
QString Current();

} // namespace QtTranslation
