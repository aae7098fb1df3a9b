/*
 * Builds the modal options dialog in three groups and binds each control to a field of the shared
 * Settings through a ControlBinding, so edits go straight into settings_. showSettings copies
 * settings_ back into the controls. It runs at construction, on every show, after OK, after a
 * reset and after a rejected upload path. OK checks the upload path, then applies the settings
 * through ApplySettings and the window's SettingsView; reset calls ResetSettings and closes
 * without applying. User reactions (auto-detect, format, language) are guarded so that showing
 * settings never sets them off.
 */
#include "OptionsDialog.h"

#include "ControlBinding.h"
#include "ConverterSetGroups.h"
#include "NumberBox.h"
#include "ObjectNames.h"
#include "i18n/LanguageFiles.h"
#include "i18n/MessageTexts.h"
#include "platform/Ui.h"
#include "platform/UploadPathRule.h"
#include "settings/ActiveUploadPath.h"
#include "settings/ApplySettings.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsView.h"
#include "shell/LanguageLoader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace ObjectNames;

namespace {

// convertToFormat holds the format list's index (bound through binding_->index); when it equals
// this value, showConverterGroups passes true to showGroups.
constexpr int kFormatAac = 1;

// "caption" [control] "unit" as one row of a form, the caption naming the control.
void AddRow(QFormLayout *form, const QString &caption, QWidget *control, const QString &unit = QString())
{
    auto *label = new QLabel(caption, form->parentWidget());
    // The label's name comes from the control's: the control edHintHide gives lbledHintHide, so
    // language files can address the label.
    label->setObjectName(LabelOf(control->objectName()));
    // The buddy lets a mnemonic in the caption move focus to the control.
    label->setBuddy(control);
    if (unit.isEmpty()) {
        form->addRow(label, control);
        return;
    }
    // With a unit, the control stretches (factor 1) in a row that ends with the unit label, named
    // with the suffix Unit (lbledHintHideUnit).
    auto *row = new QHBoxLayout;
    row->addWidget(control, 1);
    auto *unitLabel = new QLabel(unit, form->parentWidget());
    unitLabel->setObjectName(LabelOf(control->objectName(), "Unit"));
    row->addWidget(unitLabel);
    form->addRow(label, row);
}

// A hint under a template list. Plain text: its "<artist>" is no markup.
QLabel *HintLabel(const QString &text, const char *listName, QWidget *parent)
{
    auto *hint = new QLabel(text, parent);
    hint->setObjectName(LabelOf(QLatin1String(listName), "Hint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    return hint;
}

} // namespace

// binding_ is created in the initializer list, before the builders run, because every addCheck,
// addNumberBox and addTemplateList registers with it. The builders also set the member controls
// that showSettings, the toggled reaction and nameUnlabelledControls read, so showSettings comes
// last.
OptionsDialog::OptionsDialog(Settings &settings, ProgramPaths paths, Ui &ui, SettingsView &view, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , settings_(settings)
    , paths_(std::move(paths))
    , ui_(ui)
    , view_(view)
    , binding_(new ControlBinding(this))
{
    setObjectName(QLatin1String(kOptionsDialog));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    // General and Interface stack in the left column with a stretch under them; Encoding takes the
    // right column at equal stretch.
    left->addWidget(buildGeneralGroup());
    left->addWidget(buildInterfaceGroup());
    left->addStretch(1);
    columns->addLayout(left, 1);
    columns->addWidget(buildEncodingGroup(), 1);

    auto *defaults = new QPushButton(QStringLiteral("Reset to defaults"), this);
    defaults->setObjectName(QLatin1String(kDefaultsButton));
    // With autoDefault off, Enter on a focused Reset button does not reset; OK is the default
    // button, so Enter confirms.
    defaults->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QLatin1String(kOkButton));
    ok->setDefault(true);
    connect(defaults, &QPushButton::clicked, this, &OptionsDialog::restoreDefaults);
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::acceptOptions);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Wide enough for each template hint to take two or three lines.
    resize(sizeHint().expandedTo(QSize(900, 0)));
    // A click of the user's, not the settings put into the box: when the dialog first opens both
    // boxes are shown, whatever the setting and whenever it was loaded.
    connect(autoDetectBox_, &QCheckBox::toggled, this, [this] {
        if (!binding_->showing())
            showRemovableChoice();
    });
    // Fills every bound control from settings_ now that all controls exist.
    showSettings();
}

OptionsDialog::~OptionsDialog() = default;

// Creates a check box and binds it to value, which is a field of settings_ in every call here.
QCheckBox *OptionsDialog::addCheck(const QString &objectName, const QString &caption, bool &value)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(objectName);
    binding_->check(box, value);
    return box;
}

// The check function only drives the box's red marking; defaultText is the value its hint names,
// taken from a default-constructed Settings by each caller.
NumberBox *OptionsDialog::addNumberBox(const QString &objectName, QString &value, bool (*isValid)(const QString &),
                                       const QString &defaultText)
{
    auto *box = new NumberBox(isValid, defaultText, this);
    box->setObjectName(objectName);
    binding_->text(box, value);
    return box;
}

// The list only offers templates; the setting is the list's edited text, bound through
// editableText.
QComboBox *OptionsDialog::addTemplateList(const QString &objectName, const QStringList &templates, QString &value)
{
    auto *list = new QComboBox(this);
    list->setObjectName(objectName);
    list->setEditable(true);
    list->addItems(templates);
    // A typed template is a setting, not a new entry of the list.
    list->setInsertPolicy(QComboBox::NoInsert);
    binding_->editableText(list, value);
    return list;
}

// One form row: a path box bound to value, and a Browse button whose chooser uses windowsFilter.
// An empty choice, as from a cancel, leaves the box unchanged.
void OptionsDialog::addProgramRow(QFormLayout *form, const QString &caption, const QString &objectName,
                                  const QString &browseName, QString &value, const QString &windowsFilter)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(objectName);
    binding_->text(box, value);
    auto *label = new QLabel(caption, this);
    label->setObjectName(LabelOf(objectName));
    label->setBuddy(box);
    auto *browse = new QPushButton(Msg(u"options_browse"), this);
    browse->setObjectName(browseName);
    LanguageLoader::ShowMessageText(browse, QStringLiteral("options_browse"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this, box, label, windowsFilter] {
        // The chooser is titled by the box's label ("Path to LAME:"), translated or not.
        const QString chosen = ui_.pickProgram(label->text(), windowsFilter);
        if (!chosen.isEmpty())
            box->setText(chosen);
    });
    auto *row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(browse);
    form->addRow(label, row);
}

// Builds the upload, detection, auto-read, removable and rename controls, and sets autoDetectBox_,
// intervalBox_, onlyRemovableBox_, renameBox_ and renameTemplateList_.
QWidget *OptionsDialog::buildGeneralGroup()
{
    auto *group = new QGroupBox(QStringLiteral("General settings"), this);
    group->setObjectName(QLatin1String(kGeneralGroup));
    auto *layout = new QVBoxLayout(group);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    auto *upload = new QLineEdit(group);
    upload->setObjectName(QLatin1String(kUploadBox));
    binding_->text(upload, settings_.uploadPath);
    AddRow(form, QStringLiteral("Upload files to:"), upload);

    // Only the settings file turns the free-space check on.
    QCheckBox *checkSpace =
        addCheck(QLatin1String(kCheckSpaceBox), QStringLiteral("Do free space check"), settings_.checkFreeSpace);
    // Hidden but still bound, so showSettings keeps setting its state from settings_.
    checkSpace->setVisible(false);

    autoDetectBox_ = addCheck(QLatin1String(kAutoDetectBox), QStringLiteral("Use auto TransFlash(r) detection every "),
                              settings_.autoDetect);
    NumberBox *interval = addNumberBox(QLatin1String(kDetectIntervalBox), settings_.transFlashDetectInterval,
                                       IsValidDetectInterval, Settings().transFlashDetectInterval);
    intervalBox_ = interval;
    auto *detectRow = new QHBoxLayout;
    detectRow->addWidget(autoDetectBox_);
    detectRow->addWidget(interval);
    auto *unit = new QLabel(QStringLiteral("msec"), group);
    unit->setObjectName(LabelOf(QLatin1String(kDetectIntervalBox), "Unit"));
    detectRow->addWidget(unit);
    detectRow->addStretch(1);
    // The check box, interval and unit share one unlabelled row, which is why
    // nameUnlabelledControls names the interval box after the check box's caption.
    form->addRow(detectRow);

    form->addRow(addCheck(QLatin1String(kAutoReadDBBox),
                          QStringLiteral("Try to read iTunesDB or look for files after detecting TransFlash"),
                          settings_.autoReadDB));
    onlyRemovableBox_ = addCheck(QLatin1String(kOnlyRemovableBox), QStringLiteral("Show only removable devices"),
                                 settings_.onlyRemovableDevices);
    form->addRow(onlyRemovableBox_);

    QCheckBox *rename =
        addCheck(QLatin1String(kRenameBox), QStringLiteral("Rename uploaded files to:"), settings_.rename);
    form->addRow(rename);
    renameBox_ = rename;
    renameTemplateList_ =
        addTemplateList(QLatin1String(kRenameTemplateList), RenameTemplateNames(), settings_.renameTo);
    form->addRow(renameTemplateList_);
    // Runs only after the interval box and both rename controls exist, because it reads their
    // neighbours' captions.
    nameUnlabelledControls();
    // The hints sit outside the forms, which would not give a wrapped text the lines it needs.
    layout->addWidget(HintLabel(
        QStringLiteral("Supported switches: <artist>, <album>, <title>, <time>, <size>, <bitrate>,  <ext>, <#>") +
            u'\n' + QStringLiteral("Note: <ext> includes dot (i.e \"<ext>\"=\".mp3\")"),
        kRenameTemplateList, group));
    return group;
}

QWidget *OptionsDialog::buildInterfaceGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Interface settings"), this);
    group->setObjectName(QLatin1String(kInterfaceGroup));
    auto *layout = new QVBoxLayout(group);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    // Not bound: showSettings fills it from settings_.languages, and loadChosenLanguage writes
    // settings_.language back.
    languageList_ = new QComboBox(group);
    languageList_->setObjectName(QLatin1String(kLanguageList));
    // Every index change, including arrow keys, loads the language at once, before OK;
    // showSettings blocks this signal while it refills the list.
    connect(languageList_, &QComboBox::currentIndexChanged, this, &OptionsDialog::loadChosenLanguage);
    AddRow(form, QStringLiteral("Language:"), languageList_);

    QComboBox *showAs =
        addTemplateList(QLatin1String(kShowTracksAsList), DisplayTemplateNames(), settings_.showTracksAs);
    AddRow(form, QStringLiteral("Show tracks as:"), showAs);
    layout->addWidget(HintLabel(
        QStringLiteral("Supported switches: <artist>, <album>, <title>, <time>, <size>, <bitrate>, <filename>"),
        kShowTracksAsList, group));
    // A second form below the hint, so the hint runs across the group's width between the two
    // forms.
    form = new QFormLayout;
    layout->addLayout(form);

    form->addRow(addCheck(QLatin1String(kShowPanelBox), QStringLiteral("Show buttons panel in main window"),
                          settings_.showPanel));
    form->addRow(
        addCheck(QLatin1String(kInfoHintsBox), QStringLiteral("Show info hints in playlist"), settings_.infoHints));
    // One default-constructed Settings supplies the defaults named by both hint delay boxes.
    const Settings defaults;
    AddRow(form, QStringLiteral("Show after:"),
           addNumberBox(QLatin1String(kHintShowAfterBox), settings_.infoHintsShowAfter, IsValidHintDelay,
                        defaults.infoHintsShowAfter),
           QStringLiteral("msec"));
    AddRow(form, QStringLiteral("Hide after:"),
           addNumberBox(QLatin1String(kHintHideBox), settings_.infoHintsHideAfter, IsValidHintDelay,
                        defaults.infoHintsHideAfter),
           QStringLiteral("msec"));
    form->addRow(
        addCheck(QLatin1String(kMultiLineBox), QStringLiteral("Word wrap in playlist"), settings_.multiLinePlaylist));
    return group;
}

// Builds the encoding controls and sets autoEncodeBox_, formatList_ and groups_, which
// checkEncoderForFormat and showSettings use.
QWidget *OptionsDialog::buildEncodingGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Encoding"), this);
    group->setObjectName(QLatin1String(kEncodingGroup));
    auto *layout = new QVBoxLayout(group);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    autoEncodeBox_ = addCheck(QLatin1String(kAutoEncodeBox), QStringLiteral("Auto encode"), settings_.autoEncode);
    form->addRow(autoEncodeBox_);
    auto *maxBitrate = new QComboBox(group);
    maxBitrate->setObjectName(QLatin1String(kMaxBitrateList));
    maxBitrate->setEditable(true);
    maxBitrate->addItems(BitrateNames());
    // As with the template lists, a typed bitrate stays the setting's text instead of becoming a
    // list entry.
    maxBitrate->setInsertPolicy(QComboBox::NoInsert);
    binding_->editableText(maxBitrate, settings_.maxBitrate);
    AddRow(form, QStringLiteral("If bitrate is higher than"), maxBitrate, QStringLiteral("kbps"));

    addProgramRow(form, QStringLiteral("Path to LAME:"), QLatin1String(kLameBox), QLatin1String(kBrowseLameButton),
                  settings_.lame, QStringLiteral("LAME (lame.exe);;All exetuables (*.exe)"));
    addProgramRow(form, QStringLiteral("Path to AACD:"), QLatin1String(kAacdBox), QLatin1String(kBrowseAacdButton),
                  settings_.aacd, QStringLiteral("AACD (aacd.exe);;All exetuables (*.exe)"));
    addProgramRow(form, QStringLiteral("Path to AACP:"), QLatin1String(kAacpBox), QLatin1String(kBrowseAacpButton),
                  settings_.aacp, QStringLiteral("AACP (aacp.exe);;All exetuables (*.exe)"));

    formatList_ = new QComboBox(group);
    formatList_->setObjectName(QLatin1String(kFormatList));
    formatList_->addItems(FormatNames());
    // Bound by index: convertToFormat holds the list position, which is what kFormatAac is
    // compared with.
    binding_->index(formatList_, settings_.convertToFormat);
    connect(formatList_, &QComboBox::currentIndexChanged, this, [this] {
        // Only a user's choice runs the encoder check; setting the index in showSettings does not.
        if (!binding_->showing())
            checkEncoderForFormat();
    });
    AddRow(form, QStringLiteral("Encode to:"), formatList_);

    // How many files are converted at once, with what 0 and 1 mean below it.
    NumberBox *parallel = addNumberBox(QLatin1String(kParallelConversionsBox), settings_.parallelConversions,
                                       IsValidParallelConversions, Settings().parallelConversions);
    auto *parallelLabel = new QLabel(Msg(u"options_parallel_conversions"), group);
    parallelLabel->setObjectName(LabelOf(parallel->objectName()));
    parallelLabel->setBuddy(parallel);
    // Unlike the AddRow captions, this label's text is the message text
    // options_parallel_conversions, not an English caption from the code.
    LanguageLoader::ShowMessageText(parallelLabel, QStringLiteral("options_parallel_conversions"));
    form->addRow(parallelLabel, parallel);
    auto *parallelHint = new QLabel(Msg(u"options_parallel_hint"), group);
    parallelHint->setObjectName(LabelOf(parallel->objectName(), "Hint"));
    parallelHint->setWordWrap(true);
    LanguageLoader::ShowMessageText(parallelHint, QStringLiteral("options_parallel_hint"));
    form->addRow(parallelHint);

    // The groups edit settings_.defaultConverterSet; a change to their mode list runs the encoder
    // check, just as a format change does.
    groups_ = new ConverterSetGroups(settings_.defaultConverterSet, group);
    connect(groups_, &ConverterSetGroups::modeListChanged, this, &OptionsDialog::checkEncoderForFormat);
    layout->addWidget(groups_, 1);
    return group;
}

// Order: the language list is refilled first with its signals blocked, so refilling loads no
// language. Then the binding fills the controls, the removable box is shown if needed, and the
// converter set and groups are redrawn.
void OptionsDialog::showSettings()
{
    {
        const QSignalBlocker blocker(languageList_);
        languageList_->clear();
        languageList_->addItems(settings_.languages);
        // MatchFixedString matches without regard to case; a language missing from the list gives
        // -1, which leaves no entry chosen.
        languageList_->setCurrentIndex(languageList_->findText(settings_.language, Qt::MatchFixedString));
    }
    binding_->show();
    // With detection off (a reset, say) the box it hides is shown again.
    if (!settings_.autoDetect)
        onlyRemovableBox_->show();
    groups_->showSet();
    showConverterGroups();
}

// Passes true only when the bound format index equals kFormatAac.
void OptionsDialog::showConverterGroups()
{
    groups_->showGroups(settings_.convertToFormat == kFormatAac);
}

// Runs at construction and on each language change, so the accessible names follow the translated
// captions.
void OptionsDialog::nameUnlabelledControls()
{
    // The interval box and the template list stand beside the check boxes that say what they are.
    intervalBox_->setAccessibleName(autoDetectBox_->text().trimmed());
    renameTemplateList_->setAccessibleName(renameBox_->text());
}

void OptionsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        nameUnlabelledControls();
    QDialog::changeEvent(event);
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    // Re-reads settings_ on every show, so values changed since the last showing, such as by
    // ApplySettings, appear.
    showSettings();
    QDialog::showEvent(event);
}

// Only a path that passes UploadPathRule::Check reaches ApplySettings, and it is stored in the
// rule's form, upload.path, not as typed.
void OptionsDialog::acceptOptions()
{
    // An upload folder off the card or one the card refuses is not applied: the folder in effect
    // comes back into the box and the dialog stays open.
    const UploadPathRule::Result upload = UploadPathRule::Check(settings_.uploadPath);
    if (!upload.ok()) {
        // The fallback is the folder now in effect if it still passes the check, and the default
        // folder otherwise.
        QString previous = ActiveUploadPath();
        if (!UploadPathRule::Check(previous).ok())
            previous = DefaultUploadPath();
        // The warning gets the rejected path, the rule's problem and the folder that comes back,
        // in that order.
        ui_.warn(MsgWith(u"options_bad_upload_path", {settings_.uploadPath, upload.problem, previous}));
        settings_.uploadPath = previous;
        showSettings();
        return;
    }
    settings_.uploadPath = upload.path;
    ApplySettings(settings_, paths_, ui_, &view_);
    // Applying may have turned AutoEncode off or the format back to MP3.
    showSettings();
    ui_.refreshViews();
    accept();
}

void OptionsDialog::restoreDefaults()
{
    // ResetSettings gets the paths and openFile_; a non-empty result is a problem to warn about,
    // and the dialog closes through reject either way, without applying.
    const QString problem = ResetSettings(settings_, paths_, openFile_);
    if (!problem.isEmpty())
        ui_.warn(problem);
    showSettings();
    // The defaults take effect at the next OK or start.
    reject();
}

void OptionsDialog::showRemovableChoice()
{
    // The removable-only choice is shown only while auto-detection is off.
    onlyRemovableBox_->setVisible(!autoDetectBox_->isChecked());
}

void OptionsDialog::checkEncoderForFormat()
{
    // CheckEncoderPaths may rewrite settings_. The lines after it pull the format and auto-encode
    // state back into the controls, then redraw the converter groups for a format that may have
    // changed.
    CheckEncoderPaths(settings_, ui_);
    {
        // The check may have changed both; show them without running this reaction again.
        const QSignalBlocker formatBlocker(formatList_);
        const QSignalBlocker encodeBlocker(autoEncodeBox_);
        formatList_->setCurrentIndex(settings_.convertToFormat);
        autoEncodeBox_->setChecked(settings_.autoEncode);
    }
    showConverterGroups();
}

void OptionsDialog::loadChosenLanguage()
{
    // An index of -1, from an empty or cleared list, loads nothing.
    if (languageList_->currentIndex() < 0)
        return;
    settings_.language = languageList_->currentText();
    // The chosen name becomes the setting at once, and the path that PathOf builds from both
    // folders and that name goes to the view to load.
    view_.loadLanguage(LanguageFiles::PathOf(paths_.programFolder, paths_.installFolder, settings_.language));
}
