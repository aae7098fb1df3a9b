#pragma once

#include <QWidget>

struct ConverterSet;
class ControlBinding;
class QComboBox;
class QGroupBox;

// The "MP3 Settings" and "AAC Settings" groups of one converter set, each control bound to its
// field. The AAC group lies over the MP3 group and is shown only while the format is AAC; each
// group shows the part of its bitrate mode (MP3: the CBR part for "CBR" and "ABR", the VBR part
// for "VBR"; AAC: the VBR part over the CBR part for "VBR"). The controls carry the names the
// language files use, so two windows may each hold a set of them.
class ConverterSetGroups : public QWidget
{
    Q_OBJECT

public:
    ConverterSetGroups(ConverterSet &set, QWidget *parent = nullptr);

    // Puts the set's values into the controls.
    void showSet();
    // Shows the AAC group (format AAC) or leaves the MP3 group uncovered, and the part of each
    // group's bitrate mode.
    void showGroups(bool aacFormat);

signals:
    // The user changed the MP3 or the AAC mode list, which reruns the format check.
    void modeListChanged();

private:
    QGroupBox *buildMp3Group();
    QGroupBox *buildAacGroup();
    QComboBox *addList(const QString &objectName, const QStringList &items, int &value);
    QComboBox *addBitrateList(const QString &objectName, QString &value);
    void showBitrateParts();

    ConverterSet &set_;
    ControlBinding *binding_;
    QGroupBox *mp3Group_ = nullptr;
    QGroupBox *aacGroup_ = nullptr;
    QWidget *mp3CbrPart_ = nullptr;
    QWidget *mp3VbrPart_ = nullptr;
    QWidget *aacVbrPart_ = nullptr;
};
