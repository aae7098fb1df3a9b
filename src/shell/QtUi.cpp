#include "shell/QtUi.h"

#include "shell/LogPanel.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

QtUi::QtUi(QWidget *window, LogPanel *log)
    : window_(window)
    , log_(log)
{
}

Ui::Answer QtUi::ask(const QString &text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    // The program's texts separate lines with CR.
    QString shown = text;
    shown.replace(u'\r', u'\n');
    switch (QMessageBox::question(window_, QApplication::applicationDisplayName(), shown, buttons)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::No;
    }
}

void QtUi::warn(const QString &text)
{
    QString shown = text;
    shown.replace(u'\r', u'\n');
    QMessageBox::warning(window_, QApplication::applicationDisplayName(), shown);
}

std::optional<QString> QtUi::askText(const QString &caption, const QString &prompt, const QString &initialText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(window_, caption, prompt, QLineEdit::Normal, initialText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QStringList QtUi::pickFiles(const QString &caption, const QString &filter)
{
    // Several files at once, hidden files included (cards often carry hidden music folders).
    QFileDialog dialog(window_, caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtUi::pickFolder(const QString &caption)
{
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
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
#endif
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void QtUi::addLogLine(const QString &message)
{
    log_->addLogLine(message);
}

void QtUi::setProgress(Bar bar, int value, int maximum)
{
    log_->setProgress(bar, value, maximum);
}

void QtUi::refreshViews()
{
    // The window's views follow its refresh signal (WindowUi); dialogs have nothing to redisplay.
}
