/*
 * Builds the converter side panel. A ControlBinding ties three controls to the window's settings:
 * the replace box, the custom box and the format index. The converter groups bind the custom
 * converter set through their own binding. The destination folder is bound to nothing; callers
 * read and set it through the two accessors. showSettings shows the bound values, then the groups'
 * set, then the visibility rules. The constructor calls it last, after every control is laid out
 * and connected, so the panel starts from the settings. Signal connections rerun the visibility
 * rules whenever either check box or the format list changes.
 */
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
    , convertButton_(new QPushButton(QStringLiteral("Convert selected..."), this))
    , replaceSourceBox_(new QCheckBox(QStringLiteral("Replace source files"), this))
    , destinationLabel_(new QLabel(QStringLiteral("Put new files into directory:"), this))
    , destinationFolder_(new QLineEdit(this))
    , browse_(new QPushButton(Msg(u"converter_browse"), this))
    , customConvertBox_(new QCheckBox(QStringLiteral("Custom settings"), this))
    , formatLabel_(new QLabel(QStringLiteral("Encode to:"), this))
    , formatBox_(new QComboBox(this))
    , groups_(new ConverterSetGroups(settings.customConverterSet, this, ConverterSetGroups::Placement::SidePanel))
{
    convertButton_->setObjectName(QLatin1String(kConvertSelectedButton));
    replaceSourceBox_->setObjectName(QLatin1String(kReplaceSourceBox));
    destinationLabel_->setObjectName(QLatin1String(kDestinationDirLabel));
    destinationFolder_->setObjectName(QLatin1String(kDestinationDirBox));
    browse_->setObjectName(QLatin1String(kDestinationDirBrowse));
    // Passes the same key the button's text came from, so a language file can replace the
    // "Browse..." text.
    LanguageLoader::ShowMessageText(browse_, QStringLiteral("converter_browse"));
    customConvertBox_->setObjectName(QLatin1String(kCustomConvertBox));
    formatLabel_->setObjectName(QLatin1String(kFormatLabel));
    formatBox_->setObjectName(QLatin1String(kFormatList));

    destinationLabel_->setWordWrap(true);
    destinationLabel_->setBuddy(destinationFolder_);
    customConvertBox_->setToolTip(QStringLiteral("If NOT checked then settings from \"options\" dialog are used"));
    formatLabel_->setBuddy(formatBox_);
    // The list's positions are the stored values of convertToFormatCustom, and kFormatAac is the
    // AAC entry's position. FormatNames' order must therefore match what settings files hold.
    formatBox_->addItems(FormatNames());

    binding_->check(replaceSourceBox_, settings_.customReplace);
    binding_->check(customConvertBox_, settings_.customConvert);
    // The binding connects to the format list before the visibility connection below. On a user
    // change, the setting is written first.
    binding_->index(formatBox_, settings_.convertToFormatCustom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(convertButton_);
    layout->addWidget(replaceSourceBox_);
    layout->addWidget(destinationLabel_);
    auto *folderLine = new QHBoxLayout;
    folderLine->addWidget(destinationFolder_, 1);
    folderLine->addWidget(browse_);
    layout->addLayout(folderLine);
    layout->addWidget(customConvertBox_);
    layout->addWidget(formatLabel_);
    layout->addWidget(formatBox_);
    layout->addWidget(groups_);

    // applyVisibility reads the controls' own states, not the settings. It therefore gives the
    // right result even while show() is putting values into the controls and their signals fire.
    for (QCheckBox *box : {replaceSourceBox_, customConvertBox_})
        connect(box, &QCheckBox::toggled, this, &ConverterPanel::applyVisibility);
    connect(formatBox_, &QComboBox::currentIndexChanged, this, &ConverterPanel::applyVisibility);

    // Runs last, when every control exists and is connected. The toggled signals that show() fires
    // rerun applyVisibility once per changed control, and showSettings then runs it once more.
    showSettings();
}

void ConverterPanel::showSettings()
{
    binding_->show();
    // The groups hold a binding of their own over settings.customConverterSet, so the panel's
    // binding does not show them.
    groups_->showSet();
    applyVisibility();
}

void ConverterPanel::applyVisibility()
{
    const bool replace = replaceSourceBox_->isChecked();
    destinationLabel_->setVisible(!replace);
    destinationFolder_->setVisible(!replace);
    browse_->setVisible(!replace);

    const bool custom = customConvertBox_->isChecked();
    formatLabel_->setVisible(custom);
    formatBox_->setVisible(custom);
    groups_->setVisible(custom);
    // The groups here use side-panel placement. Format index 1 (AAC) shows the AAC group and hides
    // the MP3 group, and index 0 does the reverse.
    groups_->showGroups(formatBox_->currentIndex() == kFormatAac);
}

QString ConverterPanel::destinationFolder() const
{
    // Surrounding spaces are dropped from what callers read: "  /music  " is returned as "/music",
    // while the box keeps the spaces.
    return destinationFolder_->text().trimmed();
}

void ConverterPanel::setDestinationFolder(const QString &folder)
{
    destinationFolder_->setText(folder);
}
