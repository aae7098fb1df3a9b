/*
 * Builds the MP3 and AAC groups of a ConverterSet in one grid cell, with the AAC group raised over
 * the MP3 group, and binds each control to a field of the set through its own ControlBinding.
 * Placement picks the groups' object names and the shape of the rows. In the side panel, captions
 * stand above their controls and the two groups swap visibility. Elsewhere, rows are horizontal
 * and the MP3 group stays visible under the AAC group's filled background. Which bitrate part
 * shows follows the set's stored mode fields, and showBitrateParts runs after each show and after
 * each change of mode or profile. The stereo-mode lists emit modeListChanged only for changes that
 * show() did not make.
 */
#include "ConverterSetGroups.h"

#include "ControlBinding.h"
#include "ObjectNames.h"
#include "i18n/MessageTexts.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

using namespace ObjectNames;

namespace {

// The position of "VBR" in the MP3 mode list built below (CBR, VBR, ABR).
constexpr int kMp3Vbr = 1;
// The position of "VBR" in the AAC mode list built below (CBR, VBR).
constexpr int kAacVbr = 1;

// A label for `control`, so that assistive technology names the control by it.
QLabel *LabelFor(const QString &caption, QWidget *control, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    // The label's object name is derived from the control's, so each label can be found from its
    // control's name.
    label->setObjectName(ObjectNames::LabelOf(control->objectName()));
    label->setBuddy(control);
    return label;
}

QSlider *QualityBar(const QString &objectName, int maximum, QWidget *parent)
{
    auto *bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(objectName);
    bar->setRange(0, maximum);
    // With a page step of 1, clicking the groove or pressing Page Up or Page Down moves one
    // position, the same as an arrow key.
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

// A label's text as it reads: "&&" shows as "&", a single "&" marks the mnemonic and shows nothing.
QString ShownText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Example: "A && B" reads "A & B" and "&Mode" reads "Mode". A lone "&" at the very end has
        // nothing after it and is kept.
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

// A part that lies over another in the same place hides it by painting its own background.
void CoverBelow(QWidget *part)
{
    // Without a filled background, the covering part would be transparent and the controls beneath
    // would show through it.
    part->setAutoFillBackground(true);
}

} // namespace

ConverterSetGroups::ConverterSetGroups(ConverterSet &set, QWidget *parent, Placement placement)
    : QWidget(parent)
    , set_(set)
    , placement_(placement)
    , binding_(new ControlBinding(this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both groups must exist before showSet and showGroups, which touch the parts inside both of
    // them.
    mp3Group_ = buildMp3Group();
    aacGroup_ = buildAacGroup();
    // The AAC group lies over the MP3 group, which stays shown underneath in the dialog.
    layout->addWidget(mp3Group_, 0, 0);
    layout->addWidget(aacGroup_, 0, 0);
    CoverBelow(aacGroup_);
    // Both groups share cell (0, 0); raising the AAC group puts it on top of the stacking order.
    aacGroup_->raise();
    showSet();
    // Starts with the MP3 format. Owners such as ConverterPanel call showGroups later with the
    // real format.
    showGroups(false);
    // Called last, because it reads the MP3 quality label, which buildMp3Group has just created.
    nameQualityBars();
}

QComboBox *ConverterSetGroups::addList(const QString &objectName, const QStringList &items, int &value)
{
    auto *list = new QComboBox(this);
    list->setObjectName(objectName);
    list->addItems(items);
    // The index binding leaves a stored index that the list lacks untouched and selects nothing
    // for it.
    binding_->index(list, value);
    return list;
}

QComboBox *ConverterSetGroups::addBitrateList(const QString &objectName, QString &value)
{
    auto *list = new QComboBox(this);
    list->setObjectName(objectName);
    list->setEditable(true);
    list->addItems(BitrateNames());
    // A typed bitrate is a setting, not a new entry of the list.
    list->setInsertPolicy(QComboBox::NoInsert);
    binding_->editableText(list, value);
    return list;
}

// A row "caption [control] unit" on a widget of its own; in the side panel the caption stands
// above "[control] unit".
QWidget *ConverterSetGroups::row(const QString &caption, QWidget *control, const QString &unit, QWidget *parent) const
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    QLabel *label = LabelFor(caption, control, row);
    // In the side panel, the caption wraps and stands above the control line. Otherwise the
    // caption leads the line itself.
    if (placement_ == Placement::SidePanel) {
        auto *layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        label->setWordWrap(true);
        layout->addWidget(label);
        layout->addLayout(line);
    } else {
        row->setLayout(line);
        line->addWidget(label);
    }
    // Stretch factor 1 gives the control the spare width, so the unit label stays narrow at the
    // right.
    line->addWidget(control, 1);
    if (!unit.isEmpty()) {
        auto *unitLabel = new QLabel(unit, row);
        unitLabel->setObjectName(ObjectNames::LabelOf(control->objectName(), "Unit"));
        line->addWidget(unitLabel);
    }
    return row;
}

// "left [bar] right", the captions at the ends of a quality bar; in the narrow side panel the
// bar stands alone and the captions below it, the left one at the left, the right one at the
// right.
QWidget *ConverterSetGroups::barRow(const QString &left, QWidget *bar, const QString &right, QWidget *parent) const
{
    auto *row = new QWidget(parent);
    auto *start = new QLabel(left, row);
    start->setObjectName(ObjectNames::LabelOf(bar->objectName(), "Left"));
    auto *end = new QLabel(right, row);
    end->setObjectName(ObjectNames::LabelOf(bar->objectName(), "Right"));
    if (placement_ == Placement::SidePanel) {
        auto *layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        // The right caption is right-aligned, so the two captions mark the two ends of the bar
        // above them.
        end->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(bar);
        layout->addWidget(start);
        layout->addWidget(end);
    } else {
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(start);
        layout->addWidget(bar, 1);
        layout->addWidget(end);
    }
    return row;
}

QGroupBox *ConverterSetGroups::buildMp3Group()
{
    auto *group = new QGroupBox(QStringLiteral("MP3 Settings"), this);
    // The dialog's and the side panel's groups get different object names, so the two copies can
    // be told apart by name.
    group->setObjectName(QLatin1String(placement_ == Placement::SidePanel ? kConverterMp3Group : kMp3Group));
    auto *layout = new QVBoxLayout(group);

    QComboBox *mode =
        addList(QLatin1String(kMp3BitrateModeList),
                {QStringLiteral("CBR"), QStringLiteral("VBR"), QStringLiteral("ABR")}, set_.mp3BitrateMode);
    // Mode index 0 is CBR, 1 VBR and 2 ABR. showBitrateParts tests only for VBR, so ABR shows the
    // CBR part.
    layout->addWidget(row(QStringLiteral("Bitrate:"), mode, QString(), group));

    mp3CbrPart_ = row(QStringLiteral("Bitrate:"), addBitrateList(QLatin1String(kMp3CbrList), set_.mp3Cbr),
                      QStringLiteral("kbps"), group);
    mp3CbrPart_->setObjectName(QLatin1String(kMp3CbrPart));
    layout->addWidget(mp3CbrPart_);

    mp3VbrPart_ = new QWidget(group);
    mp3VbrPart_->setObjectName(QLatin1String(kMp3VbrPart));
    auto *vbrLayout = new QVBoxLayout(mp3VbrPart_);
    vbrLayout->setContentsMargins(0, 0, 0, 0);
    vbrLayout->addWidget(row(QStringLiteral("Minimum bitrate:"),
                             addBitrateList(QLatin1String(kMp3VbrMinList), set_.mp3VbrMin), QStringLiteral("kbps"),
                             mp3VbrPart_));
    vbrLayout->addWidget(row(QStringLiteral("Maximum bitrate:"),
                             addBitrateList(QLatin1String(kMp3VbrMaxList), set_.mp3VbrMax), QStringLiteral("kbps"),
                             mp3VbrPart_));
    layout->addWidget(mp3VbrPart_);

    QComboBox *stereo = addList(
        QLatin1String(kMp3ModeList),
        {QStringLiteral("Auto"), QStringLiteral("Stereo"), QStringLiteral("Joint Stereo"), QStringLiteral("Mono")},
        set_.mp3Mode);
    layout->addWidget(row(QStringLiteral("Mode:"), stereo, QString(), group));

    // Range 0 to 9, ten positions. The end captions below put highest quality at 0 and poor but
    // fast at 9.
    QSlider *quality = QualityBar(QLatin1String(kMp3QualityBar), 9, group);
    binding_->position(quality, set_.mp3Quality);
    // With the bar as its buddy the label shows the doubled ampersand as one.
    QLabel *qualityLabel = LabelFor(QStringLiteral("Noise shaping && psycho acoustic algorithms:"), quality, group);
    // The long caption wraps only in the narrow side panel.
    qualityLabel->setWordWrap(placement_ == Placement::SidePanel);
    mp3QualityBar_ = quality;
    mp3QualityLabel_ = qualityLabel;
    layout->addWidget(qualityLabel);
    layout->addWidget(barRow(QStringLiteral("Highest quality,\nvery slow"), quality,
                             QStringLiteral("Poor quality,\nbut fast"), group));
    layout->addStretch(1);

    // Qt calls slots in connection order. The binding's slot, connected in addList, therefore
    // updates set_.mp3BitrateMode before showBitrateParts reads it.
    connect(mode, &QComboBox::currentIndexChanged, this, &ConverterSetGroups::showBitrateParts);
    connect(stereo, &QComboBox::currentIndexChanged, this, [this] {
        // show() sets the list with showing() true, so only a user's change emits modeListChanged.
        if (!binding_->showing())
            emit modeListChanged();
    });
    return group;
}

QGroupBox *ConverterSetGroups::buildAacGroup()
{
    auto *group = new QGroupBox(QStringLiteral("AAC Settings"), this);
    group->setObjectName(QLatin1String(placement_ == Placement::SidePanel ? kConverterAacGroup : kAacGroup));
    auto *layout = new QVBoxLayout(group);

    QComboBox *mode = addList(QLatin1String(kAacBitrateModeList), {QStringLiteral("CBR"), QStringLiteral("VBR")},
                              set_.aacBitrateMode);
    layout->addWidget(row(QStringLiteral("Bitrate:"), mode, QString(), group));

    // The VBR part lies over the CBR part.
    auto *bitrateParts = new QWidget(group);
    auto *partsLayout = new QGridLayout(bitrateParts);
    partsLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *cbrPart = row(QStringLiteral("Bitrate:"), addBitrateList(QLatin1String(kAacCbrList), set_.aacCbr),
                           QStringLiteral("kbps"), bitrateParts);
    cbrPart->setObjectName(QLatin1String(kAacCbrPart));
    aacVbrPart_ =
        row(QStringLiteral("Quality:"), addList(QLatin1String(kAacVbrQualityList), AacQualityNames(), set_.aacVbr),
            QString(), bitrateParts);
    aacVbrPart_->setObjectName(QLatin1String(kAacVbrPart));
    partsLayout->addWidget(cbrPart, 0, 0);
    partsLayout->addWidget(aacVbrPart_, 0, 0);
    // The VBR part covers the CBR part, which is never hidden. Hiding the VBR part uncovers the
    // CBR part.
    CoverBelow(aacVbrPart_);
    aacVbrPart_->raise();
    layout->addWidget(bitrateParts);

    // Maximum 1 gives two positions: highest quality at 0 and fast speed at 1.
    QSlider *quality = QualityBar(QLatin1String(kAacQualityBar), 1, group);
    binding_->position(quality, set_.aacQuality);
    aacQualityBar_ = quality;
    layout->addWidget(barRow(QStringLiteral("Highest quality"), quality, QStringLiteral("Fast speed"), group));

    QComboBox *profile =
        addList(QLatin1String(kAacProfileList), {QStringLiteral("LC"), QStringLiteral("HE")}, set_.aacProfile);
    layout->addWidget(row(QStringLiteral("Profile:"), profile, QString(), group));
    QComboBox *stereo =
        addList(QLatin1String(kAacModeList), {QStringLiteral("Auto"), QStringLiteral("Forse mono")}, set_.aacMode);
    layout->addWidget(row(QStringLiteral("Mode:"), stereo, QString(), group));

    auto *writeTags = new QCheckBox(QStringLiteral("Write tags"), group);
    writeTags->setObjectName(QLatin1String(kAacWriteTagsBox));
    binding_->check(writeTags, set_.aacWriteTags);
    layout->addWidget(writeTags);

    // Stored only; never shown.
    auto *extension = new QLineEdit(group);
    extension->setObjectName(QLatin1String(kAacExtensionBox));
    extension->setVisible(false);
    // The hidden box still takes part in the binding, so show() puts the stored value into it and
    // the value stays as loaded.
    binding_->text(extension, set_.aacExtention);
    layout->addStretch(1);

    connect(mode, &QComboBox::currentIndexChanged, this, &ConverterSetGroups::showBitrateParts);
    connect(profile, &QComboBox::currentIndexChanged, this, &ConverterSetGroups::showBitrateParts);
    connect(stereo, &QComboBox::currentIndexChanged, this, [this] {
        if (!binding_->showing())
            emit modeListChanged();
    });
    return group;
}

void ConverterSetGroups::showSet()
{
    // The controls are shown first, so that showBitrateParts then matches the parts to the same
    // mode values.
    binding_->show();
    showBitrateParts();
}

void ConverterSetGroups::showGroups(bool aacFormat)
{
    aacGroup_->setVisible(aacFormat);
    // Only the side panel hides the MP3 group. In the dialog it stays beneath, covered by the AAC
    // group's filled background.
    if (placement_ == Placement::SidePanel)
        mp3Group_->setVisible(!aacFormat);
    showBitrateParts();
}

void ConverterSetGroups::nameQualityBars()
{
    // The MP3 bar's label sits outside the bar's row, where assistive technology does not look
    // for a buddy; the AAC bar has only its two end captions, so it gets a name of its own.
    mp3QualityBar_->setAccessibleName(ShownText(mp3QualityLabel_->text()));
    // The AAC bar's name is read from the message texts at each call, so the rerun on a language
    // change picks up the new text.
    aacQualityBar_->setAccessibleName(Msg(u"aac_quality_bar"));
}

void ConverterSetGroups::changeEvent(QEvent *event)
{
    // After a language change, both bar names are rebuilt, the MP3 one from its label's possibly
    // new caption.
    if (event->type() == QEvent::LanguageChange)
        nameQualityBars();
    QWidget::changeEvent(event);
}

void ConverterSetGroups::showBitrateParts()
{
    // Reads the set, not the lists. Example: mp3BitrateMode 2 (ABR) is not VBR, so the CBR part
    // shows and the VBR part hides. aacBitrateMode 0 hides the AAC VBR part and uncovers the CBR
    // part beneath it.
    const bool mp3Vbr = set_.mp3BitrateMode == kMp3Vbr;
    mp3CbrPart_->setVisible(!mp3Vbr);
    mp3VbrPart_->setVisible(mp3Vbr);
    aacVbrPart_->setVisible(set_.aacBitrateMode == kAacVbr);
}
