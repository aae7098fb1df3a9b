#include "platform/UploadPathRule.h"

#include "i18n/MessageTexts.h"
#include "platform/CardNames.h"

#include <QStringList>

namespace UploadPathRule {

Result Check(const QString &value)
{
    QString separated = value;
    separated.replace(u'/', u'\\');
    const QStringList names = separated.split(u'\\', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return {{}, MsgWith(u"upload_path_dots", name)};
        // A name the card's rules would change is one the card does not take as it is.
        if (CardNames::CardName(name) != name)
            return {{}, MsgWith(u"upload_path_card_name", name)};
    }
    if (names.isEmpty())
        return {QStringLiteral("\\"), {}};
    return {u'\\' + names.join(u'\\') + u'\\', {}};
}

} // namespace UploadPathRule
