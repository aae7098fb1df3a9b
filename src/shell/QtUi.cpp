/*
 * Implements the Ui port with modal Qt dialogs parented to the window, and passes log and progress
 * calls on to the log panel. Every dialog runs with exec, so each call blocks until it is
 * answered. The message, list and text dialogs relabel their buttons with Msg texts. Message texts
 * have their CR separators turned into newlines first. Long warnings and item lists are shown in a
 * read-only, unwrapped scrolling text box sized from the screen's available area.
 */
#include "shell/QtUi.h"

#include "i18n/MessageTexts.h"
#include "shell/LogPanel.h"
#include "shell/ObjectNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <algorithm>

namespace {

// A message of this many lines or more is shown in a scrolling box.
constexpr int kLongMessageLines = 20;

// The buttons of a message box, in the language in effect.
void NameButtons(QMessageBox &box)
{
    // Keys are looked up as the box is shown, so the texts follow whatever language is in effect
    // then.
    const std::pair<QMessageBox::StandardButton, const char16_t *> names[] = {{QMessageBox::Yes, u"button_yes"},
                                                                              {QMessageBox::No, u"button_no"},
                                                                              {QMessageBox::Cancel, u"button_cancel"},
                                                                              {QMessageBox::Ok, u"button_ok"}};
    // Only buttons the box has are relabelled; box.button gives null for the others, so a Yes/No
    // box leaves Cancel and Ok alone.
    for (const auto &[which, key] : names) {
        if (QAbstractButton *button = box.button(which))
            button->setText(Msg(key));
    }
}

QMessageBox::Icon Icon(Ui::Kind kind)
{
    // Every kind other than Warning gets the question icon.
    return kind == Ui::Kind::Warning ? QMessageBox::Warning : QMessageBox::Question;
}

} // namespace

QtUi::QtUi(QWidget *window, LogPanel *log)
    : window_(window)
    , log_(log)
{
}

Ui::Answer QtUi::ask(const QString &text, bool withCancel, Kind kind)
{
    // Yes and No are always offered; Cancel only when withCancel is set.
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    // The program's texts separate lines with CR.
    QString shown = text;
    shown.replace(u'\r', u'\n');
    QMessageBox box(Icon(kind), QApplication::applicationDisplayName(), shown, buttons, window_);
    NameButtons(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Any result other than Yes or Cancel is reported as No.
    default:
        return Answer::No;
    }
}

void QtUi::warn(const QString &text, Kind kind)
{
    QString shown = text;
    shown.replace(u'\r', u'\n');
    // Counting line breaks, a text with 19 breaks (20 lines) still gets a plain box, and one with
    // 20 breaks or more scrolls.
    if (shown.count(u'\n') < kLongMessageLines) {
        QMessageBox box(Icon(kind), QApplication::applicationDisplayName(), shown, QMessageBox::Ok, window_);
        NameButtons(box);
        box.exec();
        return;
    }
    // A long list (thousands of queued files, say) scrolls inside a box that fits the screen.
    QDialog box(window_);
    box.setObjectName(QLatin1String(ObjectNames::kLongMessage));
    box.setWindowTitle(QApplication::applicationDisplayName());
    // Widgets parented to the stack dialog are destroyed with it when the function returns.
    auto *lines = new QPlainTextEdit(shown, &box);
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines->setAccessibleName(QApplication::applicationDisplayName());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->button(QDialogButtonBox::Ok)->setText(Msg(u"button_ok"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(lines);
    layout->addWidget(buttons);
    // With no window the primary screen is used, and with no screen at all an 800 by 600 area is
    // assumed.
    const QScreen *screen = window_ ? window_->screen() : QApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // Width is three quarters of the screen but at most 640; height is two thirds, uncapped, so a
    // 1920x1080 area gives 640x720.
    box.resize(std::min(640, room.width() * 3 / 4), room.height() * 2 / 3);
    box.exec();
}

bool QtUi::confirmList(const QString &text, const QStringList &items)
{
    QDialog box(window_);
    box.setObjectName(QLatin1String(ObjectNames::kListQuestion));
    box.setWindowTitle(QApplication::applicationDisplayName());
    QString shown = text;
    shown.replace(u'\r', u'\n');
    auto *label = new QLabel(shown, &box);
    label->setWordWrap(true);
    // One item per line, kept unwrapped so long paths stay on one line.
    auto *lines = new QPlainTextEdit(items.join(u'\n'), &box);
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The question text doubles as the list's accessible name.
    lines->setAccessibleName(shown);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Ok)->setText(Msg(u"button_ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Msg(u"button_cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addWidget(lines);
    layout->addWidget(buttons);
    const QScreen *screen = window_ ? window_->screen() : QApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // Unlike warn, the height is capped at 480, so a 1920x1080 area gives 640x480.
    box.resize(std::min(640, room.width() * 3 / 4), std::min(480, room.height() * 2 / 3));
    // Only OK counts as consent; Cancel or closing the dialog gives false.
    return box.exec() == QDialog::Accepted;
}

std::optional<QString> QtUi::askText(const QString &caption, const QString &prompt, const QString &initialText)
{
    QInputDialog dialog(window_);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initialText);
    dialog.setOkButtonText(Msg(u"button_ok"));
    dialog.setCancelButtonText(Msg(u"button_cancel"));
    // nullopt tells a cancel apart from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QStringList QtUi::pickFiles(const QString &caption, const QString &filter)
{
    // Several files at once, hidden files included (cards often carry hidden music folders).
    QFileDialog dialog(window_, caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // Hidden is added to the dialog's current filter rather than replacing it.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    // An empty list means the dialog was cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtUi::pickFolder(const QString &caption)
{
    // Both static choosers return an empty string when cancelled.
    return QFileDialog::getExistingDirectory(window_, caption);
}

QString QtUi::pickSaveFile(const QString &caption, const QString &filter)
{
    return QFileDialog::getSaveFileName(window_, caption, QString(), filter);
}

QString QtUi::pickProgram(const QString &caption, const QString &windowsFilter)
{
    QFileDialog dialog(window_, caption);
    dialog.setFileMode(QFileDialog::ExistingFile);
#ifdef Q_OS_WIN
    dialog.setNameFilter(windowsFilter);
#else
    // Programs carry no extension here; the executable bit tells them apart. A desktop's own
    // chooser would not honour that filter, so Qt's chooser is used.
    Q_UNUSED(windowsFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Directories stay listed so the user can move between folders; of the files, only executables
    // are shown.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
#endif
    // value(0) gives an empty string if nothing was selected.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void QtUi::addLogLine(const QString &message)
{
    // log_ is used without a check, so QtUi must be given a log panel before any log or progress
    // call.
    log_->addLogLine(message);
}

void QtUi::setProgress(Bar bar, int value, int maximum)
{
    log_->setProgress(bar, value, maximum);
}

void QtUi::setRunProgressText(const QString &text)
{
    log_->setRunProgressText(text);
}

void QtUi::refreshViews()
{
    // The window's views follow its refresh signal (WindowUi); dialogs have nothing to redisplay.
}
