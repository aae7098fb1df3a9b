#pragma once

#include <QWidget>

#include <functional>
#include <vector>

struct Settings;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// The contents of the "Music converter" side panel: "Convert selected...", "Replace source
// files", the destination folder box with its "Browse..." button, "Custom settings", "Encode to:"
// and the MP3 and AAC groups of the custom converter set. Each control edits its setting as soon
// as it changes; showSettings() puts the settings back into the controls. The visibility rules
// follow every change of the controls they depend on. User-interface thread.
class ConverterPanel : public QWidget
{
    Q_OBJECT

public:
    // `settings` must outlive the panel (the window's settings).
    explicit ConverterPanel(Settings &settings, QWidget *parent = nullptr);

    // Puts the panel's settings into its controls, then applies the visibility rules.
    void showSettings();
    // The folder box and its label only while "Replace source files" is off; "Encode to:" and the
    // groups only while "Custom settings" is on, the MP3 group unless the format is AAC and the
    // AAC group only when it is; in each group the boxes of its bitrate mode.
    void applyVisibility();

    QString destinationFolder() const;
    void setDestinationFolder(const QString &folder);

    QPushButton *convertButton() const { return btnConvertSelected; }
    QPushButton *browseButton() const { return browse_; }

private:
    QGroupBox *buildMp3Group();
    QGroupBox *buildAacGroup();
    QComboBox *indexList(const char *objectName, const QStringList &items, int &value);
    QComboBox *bitrateList(const char *objectName, QString &value);
    QSlider *qualityBar(const char *objectName, int maximum, int &value);
    QCheckBox *checkBox(const char *objectName, const QString &caption, bool &value);
    // Runs `edit` for a change the user made, never while showSettings() fills the controls.
    void edited(const std::function<void()> &edit);

    Settings &settings_;
    bool showing_ = false;
    // Each puts one setting into its control.
    std::vector<std::function<void()>> showers_;

    QPushButton *btnConvertSelected;
    QCheckBox *cbReplaceSourceFiles = nullptr;
    QLabel *destinationLabel_ = nullptr;
    QLineEdit *DestinationDirEdit = nullptr;
    QPushButton *browse_ = nullptr;
    QCheckBox *cbCustomConvert = nullptr;
    QLabel *formatLabel_ = nullptr;
    QComboBox *ComboFormat = nullptr;
    QGroupBox *GroupMP3 = nullptr;
    QGroupBox *GroupAAC = nullptr;
    QComboBox *mp3Mode_ = nullptr;
    QComboBox *aacMode_ = nullptr;
    QWidget *mp3BitrateRow_ = nullptr;
    QWidget *mp3MinRow_ = nullptr;
    QWidget *mp3MaxRow_ = nullptr;
    QWidget *aacBitrateRow_ = nullptr;
    QWidget *aacVbrRow_ = nullptr;
};
