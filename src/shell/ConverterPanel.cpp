#include "shell/ConverterPanel.h"

#include "i18n/MessageTexts.h"
#include "settings/Settings.h"
#include "shell/ControlBinding.h"
#include "shell/ConverterSetGroups.h"
#include "shell/LanguageLoader.h"
#include "shell/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ObjectNames;

namespace {

// The index of "AAC Audio (M4A/MP4)" in the format list (stored in files; never renumber).
constexpr int kFormatAac = 1;

} // namespace

ConverterPanel::ConverterPanel(Settings &settings, QWidget *parent)
    : QWidget(parent)
    , settings_(settings)
    , binding_(new ControlBinding(this))
    , btnConvertSelected(new QPushButton(QStringLiteral("Convert selected..."), this))
    , cbReplaceSourceFiles(new QCheckBox(QStringLiteral("Replace source files"), this))
    , destinationLabel_(new QLabel(QStringLiteral("Put new files into directory:"), this))
    , DestinationDirEdit(new QLineEdit(this))
    , browse_(new QPushButton(Msg(u"converter_browse"), this))
    , cbCustomConvert(new QCheckBox(QStringLiteral("Custom settings"), this))
    , formatLabel_(new QLabel(QStringLiteral("Encode to:"), this))
    , ComboFormat(new QComboBox(this))
    , groups_(new ConverterSetGroups(settings.customConverterSet, this, ConverterSetGroups::Placement::SidePanel))
{
    btnConvertSelected->setObjectName(QLatin1String(kConvertSelectedButton));
    cbReplaceSourceFiles->setObjectName(QLatin1String(kReplaceSourceBox));
    destinationLabel_->setObjectName(QLatin1String(kDestinationDirLabel));
    DestinationDirEdit->setObjectName(QLatin1String(kDestinationDirBox));
    browse_->setObjectName(QLatin1String(kDestinationDirBrowse));
    LanguageLoader::ShowMessageText(browse_, QStringLiteral("converter_browse"));
    cbCustomConvert->setObjectName(QLatin1String(kCustomConvertBox));
    formatLabel_->setObjectName(QLatin1String(kFormatLabel));
    ComboFormat->setObjectName(QLatin1String(kFormatList));

    destinationLabel_->setWordWrap(true);
    destinationLabel_->setBuddy(DestinationDirEdit);
    cbCustomConvert->setToolTip(QStringLiteral("If NOT checked then settings from \"options\" dialog are used"));
    formatLabel_->setBuddy(ComboFormat);
    ComboFormat->addItems(FormatNames());

    binding_->check(cbReplaceSourceFiles, settings_.customReplace);
    binding_->check(cbCustomConvert, settings_.customConvert);
    binding_->index(ComboFormat, settings_.convertToFormatCustom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(btnConvertSelected);
    layout->addWidget(cbReplaceSourceFiles);
    layout->addWidget(destinationLabel_);
    auto *folderLine = new QHBoxLayout;
    folderLine->addWidget(DestinationDirEdit, 1);
    folderLine->addWidget(browse_);
    layout->addLayout(folderLine);
    layout->addWidget(cbCustomConvert);
    layout->addWidget(formatLabel_);
    layout->addWidget(ComboFormat);
    layout->addWidget(groups_);

    for (QCheckBox *box : {cbReplaceSourceFiles, cbCustomConvert})
        connect(box, &QCheckBox::toggled, this, &ConverterPanel::applyVisibility);
    connect(ComboFormat, &QComboBox::currentIndexChanged, this, &ConverterPanel::applyVisibility);

    showSettings();
}

void ConverterPanel::showSettings()
{
    binding_->show();
    groups_->showSet();
    applyVisibility();
}

void ConverterPanel::applyVisibility()
{
    const bool replace = cbReplaceSourceFiles->isChecked();
    destinationLabel_->setVisible(!replace);
    DestinationDirEdit->setVisible(!replace);
    browse_->setVisible(!replace);

    const bool custom = cbCustomConvert->isChecked();
    formatLabel_->setVisible(custom);
    ComboFormat->setVisible(custom);
    groups_->setVisible(custom);
    groups_->showGroups(ComboFormat->currentIndex() == kFormatAac);
}

QString ConverterPanel::destinationFolder() const
{
    return DestinationDirEdit->text().trimmed();
}

void ConverterPanel::setDestinationFolder(const QString &folder)
{
    DestinationDirEdit->setText(folder);
}
