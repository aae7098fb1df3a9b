#pragma once

#include <QWidget>

struct ConverterSet;
class ControlBinding;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;

// The "MP3 Settings" and "AAC Settings" groups of one converter set, each control bound to its
// field. The AAC group is shown only while the format is AAC; in the options dialog it lies over
// the MP3 group, in the converter side panel the MP3 group is hidden meanwhile. Each group shows
// the part of its bitrate mode (MP3: the CBR part for "CBR" and "ABR", the VBR part for "VBR";
// AAC: the VBR part over the CBR part for "VBR"). The controls carry the names the language files
// use, so two windows may each hold a set of them.
class ConverterSetGroups : public QWidget
{
    Q_OBJECT

public:
    // Where the groups are shown: the options dialog's rows put each label beside its control;
    // the narrow side panel puts it above.
    enum class Placement { Dialog, SidePanel };

    ConverterSetGroups(ConverterSet &set, QWidget *parent = nullptr, Placement placement = Placement::Dialog);

    // Puts the set's values into the controls.
    void showSet();
    // Shows the AAC group (format AAC) or leaves the MP3 group uncovered, and the part of each
    // group's bitrate mode.
    void showGroups(bool aacFormat);

signals:
    // The user changed the MP3 or the AAC mode list, which reruns the format check.
    void modeListChanged();

protected:
    // A new language: the quality bars are named afresh.
    void changeEvent(QEvent *event) override;

private:
    QGroupBox *buildMp3Group();
    QGroupBox *buildAacGroup();
    QComboBox *addList(const QString &objectName, const QStringList &items, int &value);
    QComboBox *addBitrateList(const QString &objectName, QString &value);
    QWidget *row(const QString &caption, QWidget *control, const QString &unit, QWidget *parent) const;
    QWidget *barRow(const QString &left, QWidget *bar, const QString &right, QWidget *parent) const;
    void showBitrateParts();
    void nameQualityBars();

    ConverterSet &set_;
    Placement placement_;
    ControlBinding *binding_;
    QGroupBox *mp3Group_ = nullptr;
    QGroupBox *aacGroup_ = nullptr;
    QWidget *mp3CbrPart_ = nullptr;
    QWidget *mp3VbrPart_ = nullptr;
    QWidget *aacVbrPart_ = nullptr;
    QSlider *mp3QualityBar_ = nullptr;
    QLabel *mp3QualityLabel_ = nullptr;
    QSlider *aacQualityBar_ = nullptr;
};
