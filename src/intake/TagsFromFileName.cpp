#include "TagsFromFileName.h"

#include "platform/FilePaths.h"

namespace {

// x without its last four characters (the extension with its dot), or without its extension.
QString Cut4(const QString &text, NameCut cut)
{
    if (cut == NameCut::Extension) {
        const qsizetype dot = text.lastIndexOf(u'.');
        return dot < 0 ? text : text.left(dot);
    }
    return text.size() <= 4 ? QString() : text.left(text.size() - 4);
}

// Trim, then underscores to blanks: blanks that came from underscores at either end stay.
QString TrimThenBlank(const QString &text)
{
    QString result = TrimTag(text);
    result.replace(u'_', u' ');
    return result;
}

// Underscores to blanks, then trim.
QString BlankThenTrim(QString text)
{
    text.replace(u'_', u' ');
    return TrimTag(text);
}

} // namespace

NameTags TagsFromFileName(const QString &path, NameVariant variant, NameCut cut)
{
    const QString name = FilePaths::FileNamePart(path);
    const bool first = variant == NameVariant::First;
    const qsizetype dash = name.indexOf(u'-');
    if (dash < 0) {
        const QString bare = Cut4(TrimTag(name), cut);
        return {QStringLiteral("Unknown Artist"), first ? BlankThenTrim(bare) : TrimThenBlank(bare)};
    }
    const QString left = name.left(dash);
    const QString right = Cut4(name.mid(dash + 1), cut);
    if (first)
        return {TrimThenBlank(left), TrimThenBlank(right)};
    return {BlankThenTrim(left), BlankThenTrim(right)};
}
