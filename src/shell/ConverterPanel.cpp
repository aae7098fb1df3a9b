#include "shell/ConverterPanel.h"

#include "i18n/MessageTexts.h"
#include "settings/Settings.h"
#include "shell/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

using namespace ObjectNames;

namespace {

// List indexes of the settings (stored in files; never renumber).
constexpr int kFormatAac = 1;
constexpr int kMp3Vbr = 1;
constexpr int kAacVbr = 1;

// A label above its control on a row of its own (the side bar is narrow); hiding the row hides
// both. The label names the control for assistive technology.
QWidget *Field(const QString &caption, QWidget *control, QWidget *parent, const QString &unit = {})
{
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto *label = new QLabel(caption, row);
    label->setWordWrap(true);
    label->setBuddy(control);
    layout->addWidget(label);
    if (unit.isEmpty()) {
        layout->addWidget(control);
    } else {
        auto *line = new QHBoxLayout;
        line->addWidget(control, 1);
        line->addWidget(new QLabel(unit, row));
        layout->addLayout(line);
    }
    return row;
}

// "left [bar] right": the captions at the two ends of a quality bar, under it.
QWidget *BarEnds(const QString &left, const QString &right, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(left, row));
    layout->addStretch(1);
    auto *end = new QLabel(right, row);
    end->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(end);
    return row;
}

} // namespace

ConverterPanel::ConverterPanel(Settings &settings, QWidget *parent)
    : QWidget(parent)
    , settings_(settings)
    , btnConvertSelected(new QPushButton(tr("Convert selected..."), this))
{
    btnConvertSelected->setObjectName(QLatin1String(kConvertSelectedButton));
    cbReplaceSourceFiles = checkBox(kReplaceSourceBox, tr("Replace source files"), settings_.customReplace);

    DestinationDirEdit = new QLineEdit(this);
    DestinationDirEdit->setObjectName(QLatin1String(kDestinationDirBox));
    destinationLabel_ = new QLabel(tr("Put new files into directory:"), this);
    destinationLabel_->setObjectName(QLatin1String(kDestinationDirLabel));
    destinationLabel_->setWordWrap(true);
    destinationLabel_->setBuddy(DestinationDirEdit);
    browse_ = new QPushButton(Msg(u"converter_browse"), this);
    browse_->setObjectName(QLatin1String(kDestinationDirBrowse));

    cbCustomConvert = checkBox(kCustomConvertBox, tr("Custom settings"), settings_.customConvert);
    cbCustomConvert->setToolTip(tr("If NOT checked then settings from \"options\" dialog are used"));

    ComboFormat = indexList(kFormatList, FormatNames(), settings_.convertToFormatCustom);
    formatLabel_ = new QLabel(tr("Encode to:"), this);
    formatLabel_->setObjectName(QLatin1String(kFormatLabel));
    formatLabel_->setBuddy(ComboFormat);

    GroupMP3 = buildMp3Group();
    GroupAAC = buildAacGroup();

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
    layout->addWidget(GroupMP3);
    layout->addWidget(GroupAAC);

    for (QCheckBox *box : {cbReplaceSourceFiles, cbCustomConvert})
        connect(box, &QCheckBox::toggled, this, &ConverterPanel::applyVisibility);
    connect(ComboFormat, &QComboBox::currentIndexChanged, this, &ConverterPanel::applyVisibility);

    showSettings();
}

QGroupBox *ConverterPanel::buildMp3Group()
{
    ConverterSet &set = settings_.customConverterSet;
    auto *group = new QGroupBox(tr("MP3 Settings"), this);
    group->setObjectName(QLatin1String(kMp3Group));
    auto *layout = new QVBoxLayout(group);

    mp3Mode_ = indexList(kMp3BitrateModeList, {tr("CBR"), tr("VBR"), tr("ABR")}, set.mp3BitrateMode);
    layout->addWidget(Field(tr("Bitrate:"), mp3Mode_, group));
    mp3BitrateRow_ = Field(tr("Bitrate:"), bitrateList(kMp3BitrateList, set.mp3Cbr), group, tr("kbps"));
    mp3MinRow_ = Field(tr("Minimum bitrate:"), bitrateList(kMp3MinBitrateList, set.mp3VbrMin), group, tr("kbps"));
    mp3MaxRow_ = Field(tr("Maximum bitrate:"), bitrateList(kMp3MaxBitrateList, set.mp3VbrMax), group, tr("kbps"));
    layout->addWidget(mp3BitrateRow_);
    layout->addWidget(mp3MinRow_);
    layout->addWidget(mp3MaxRow_);
    QSlider *quality = qualityBar(kMp3QualityBar, 9, set.mp3Quality);
    layout->addWidget(Field(tr("Noise shaping && psycho acoustic algorithms:"), quality, group));
    layout->addWidget(BarEnds(tr("Highest quality,\nvery slow"), tr("Poor quality,\nbut fast"), group));
    QComboBox *stereo =
        indexList(kMp3ModeList, {tr("Auto"), tr("Stereo"), tr("Joint Stereo"), tr("Mono")}, set.mp3Mode);
    layout->addWidget(Field(tr("Mode:"), stereo, group));

    connect(mp3Mode_, &QComboBox::currentIndexChanged, this, &ConverterPanel::applyVisibility);
    return group;
}

QGroupBox *ConverterPanel::buildAacGroup()
{
    ConverterSet &set = settings_.customConverterSet;
    auto *group = new QGroupBox(tr("AAC Settings"), this);
    group->setObjectName(QLatin1String(kAacGroup));
    auto *layout = new QVBoxLayout(group);

    aacMode_ = indexList(kAacBitrateModeList, {tr("CBR"), tr("VBR")}, set.aacBitrateMode);
    layout->addWidget(Field(tr("Bitrate:"), aacMode_, group));
    aacBitrateRow_ = Field(tr("Bitrate:"), bitrateList(kAacBitrateList, set.aacCbr), group, tr("kbps"));
    aacVbrRow_ = Field(tr("Quality:"), indexList(kAacVbrQualityList, AacQualityNames(), set.aacVbr), group);
    layout->addWidget(aacBitrateRow_);
    layout->addWidget(aacVbrRow_);
    layout->addWidget(qualityBar(kAacQualityBar, 1, set.aacQuality));
    layout->addWidget(BarEnds(tr("Highest quality"), tr("Fast speed"), group));
    layout->addWidget(Field(tr("Profile:"), indexList(kAacProfileList, {tr("LC"), tr("HE")}, set.aacProfile), group));
    layout->addWidget(Field(tr("Mode:"), indexList(kAacModeList, {tr("Auto"), tr("Forse mono")}, set.aacMode), group));
    layout->addWidget(checkBox(kAacWriteTagsBox, tr("Write tags"), set.aacWriteTags));

    // The extension is stored with the set but never shown.
    auto *extension = new QLineEdit(group);
    extension->setObjectName(QLatin1String(kAacExtensionBox));
    extension->setVisible(false);
    QString &value = set.aacExtention;
    showers_.push_back([extension, &value] { extension->setText(value); });
    connect(extension, &QLineEdit::textEdited, this,
            [this, &value](const QString &text) { edited([&] { value = text; }); });

    connect(aacMode_, &QComboBox::currentIndexChanged, this, &ConverterPanel::applyVisibility);
    return group;
}

QComboBox *ConverterPanel::indexList(const char *objectName, const QStringList &items, int &value)
{
    auto *list = new QComboBox(this);
    list->setObjectName(QLatin1String(objectName));
    list->addItems(items);
    // An index outside the list (a hand-edited file) shows the first entry.
    showers_.push_back([list, &value] { list->setCurrentIndex(value >= 0 && value < list->count() ? value : 0); });
    connect(list, &QComboBox::currentIndexChanged, this, [this, &value](int index) { edited([&] { value = index; }); });
    return list;
}

QComboBox *ConverterPanel::bitrateList(const char *objectName, QString &value)
{
    auto *list = new QComboBox(this);
    list->setObjectName(QLatin1String(objectName));
    list->setEditable(true);
    list->addItems(BitrateNames());
    showers_.push_back([list, &value] { list->setCurrentText(value); });
    connect(list, &QComboBox::currentTextChanged, this,
            [this, &value](const QString &text) { edited([&] { value = text; }); });
    return list;
}

QSlider *ConverterPanel::qualityBar(const char *objectName, int maximum, int &value)
{
    auto *bar = new QSlider(Qt::Horizontal, this);
    bar->setObjectName(QLatin1String(objectName));
    bar->setRange(0, maximum);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    showers_.push_back([bar, &value] { bar->setValue(value); });
    connect(bar, &QSlider::valueChanged, this, [this, &value](int position) { edited([&] { value = position; }); });
    return bar;
}

QCheckBox *ConverterPanel::checkBox(const char *objectName, const QString &caption, bool &value)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(objectName));
    showers_.push_back([box, &value] { box->setChecked(value); });
    connect(box, &QCheckBox::toggled, this, [this, &value](bool on) { edited([&] { value = on; }); });
    return box;
}

void ConverterPanel::edited(const std::function<void()> &edit)
{
    if (!showing_)
        edit();
}

void ConverterPanel::showSettings()
{
    showing_ = true;
    for (const auto &show : showers_)
        show();
    showing_ = false;
    applyVisibility();
}

void ConverterPanel::applyVisibility()
{
    const bool replace = cbReplaceSourceFiles->isChecked();
    destinationLabel_->setVisible(!replace);
    DestinationDirEdit->setVisible(!replace);
    browse_->setVisible(!replace);

    const bool custom = cbCustomConvert->isChecked();
    const bool aac = ComboFormat->currentIndex() == kFormatAac;
    formatLabel_->setVisible(custom);
    ComboFormat->setVisible(custom);
    GroupMP3->setVisible(custom && !aac);
    GroupAAC->setVisible(custom && aac);

    const bool mp3Vbr = mp3Mode_->currentIndex() == kMp3Vbr;
    mp3BitrateRow_->setVisible(!mp3Vbr);
    mp3MinRow_->setVisible(mp3Vbr);
    mp3MaxRow_->setVisible(mp3Vbr);
    const bool aacVbr = aacMode_->currentIndex() == kAacVbr;
    aacBitrateRow_->setVisible(!aacVbr);
    aacVbrRow_->setVisible(aacVbr);
}

QString ConverterPanel::destinationFolder() const
{
    return DestinationDirEdit->text().trimmed();
}

void ConverterPanel::setDestinationFolder(const QString &folder)
{
    DestinationDirEdit->setText(folder);
}
