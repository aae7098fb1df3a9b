#pragma once

#include <QWidget>

struct Settings;
class ControlBinding;
class ConverterSetGroups;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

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
    // AAC group only when it is (the groups show the boxes of their bitrate modes themselves).
    void applyVisibility();

    QString destinationFolder() const;
    void setDestinationFolder(const QString &folder);

    QPushButton *convertButton() const { return convertButton_; }
    QPushButton *browseButton() const { return browse_; }

private:
    Settings &settings_;
    ControlBinding *binding_;

    QPushButton *convertButton_;
    QCheckBox *replaceSourceBox_;
    QLabel *destinationLabel_;
    QLineEdit *destinationFolder_;
    QPushButton *browse_;
    QCheckBox *customConvertBox_;
    QLabel *formatLabel_;
    QComboBox *formatBox_;
    ConverterSetGroups *groups_;
};
