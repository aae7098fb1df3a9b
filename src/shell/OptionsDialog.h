#pragma once

#include "settings/EncoderDiscovery.h"
#include "settings/ProgramPaths.h"

#include <QDialog>

struct Settings;
class ControlBinding;
class ConverterSetGroups;
class NumberBox;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class SettingsView;
class Ui;

// The options dialog ("Options"): every setting that the main window's panels do not edit, in
// the groups "General settings", "Interface settings" and "Encoding". Its controls are bound to
// the settings: an edit changes the setting at once, so that the statistics and the next exit
// see it, while "&OK" puts the settings into effect (ApplySettings) and redraws the track list;
// an upload folder that the upload path rule refuses is named in a message, the folder in effect
// comes back and nothing is applied.
// Closed by its close button it applies nothing. "Reset to defaults" brings back the defaults
// of every setting and closes without applying. Created once; the controls show the settings
// each time it opens. User-interface thread.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // `view` takes what applying changes in the windows and the language chosen in the dialog.
    OptionsDialog(Settings &settings, ProgramPaths paths, Ui &ui, SettingsView &view, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    // The opener of the first-run helper, which "Reset to defaults" runs again.
    void setOpenFile(OpenFileFunction openFile) { openFile_ = std::move(openFile); }

    // Puts the settings into the controls and shows the converter groups they call for.
    void showSettings();

    // "OK" checks and applies the settings; "Defaults" resets them and closes the dialog.
    void acceptOptions();
    void restoreDefaults();
    // "Only removable drives" is offered while card detection is off.
    void showRemovableChoice();
    // The target format or the MP3 or AAC mode changed: checks that its encoder is there and
    // shows the converter groups the choice calls for.
    void checkEncoderForFormat();
    // Shows the dialog in the language just chosen.
    void loadChosenLanguage();

protected:
    void showEvent(QShowEvent *event) override;
    // A new language: the controls named by a neighbour's caption are named afresh.
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildGeneralGroup();
    QWidget *buildInterfaceGroup();
    QWidget *buildEncodingGroup();
    QCheckBox *addCheck(const QString &objectName, const QString &caption, bool &value);
    NumberBox *addNumberBox(const QString &objectName, QString &value, bool (*isValid)(const QString &),
                            const QString &defaultText);
    QComboBox *addTemplateList(const QString &objectName, const QStringList &templates, QString &value);
    // "caption" [program box] ["Browse..."] as a row of `form`.
    void addProgramRow(QFormLayout *form, const QString &caption, const QString &objectName, const QString &browseName,
                       QString &value, const QString &windowsFilter);
    void showConverterGroups();
    void nameUnlabelledControls();

    Settings &settings_;
    ProgramPaths paths_;
    Ui &ui_;
    SettingsView &view_;
    OpenFileFunction openFile_ = OpenFileWithSystem;
    ControlBinding *binding_;
    ConverterSetGroups *groups_ = nullptr;
    QCheckBox *autoDetectBox_ = nullptr;
    QCheckBox *onlyRemovableBox_ = nullptr;
    QCheckBox *autoEncodeBox_ = nullptr;
    QCheckBox *renameBox_ = nullptr;
    QWidget *intervalBox_ = nullptr;
    QComboBox *renameTemplateList_ = nullptr;
    QComboBox *languageList_ = nullptr;
    QComboBox *formatList_ = nullptr;
};
