// Brindle: a desktop music manager for phones that take their library from an iTunesDB file.

#include "platform/Ui.h"
#include "shell/Lifecycle.h"
#include "shell/Settings.h"
#include "trackstore/TrackStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>

#include <functional>

namespace {

// The Ui port through plain Qt dialogs, until the main window implements it.
class DialogUi : public Ui
{
public:
    Answer ask(const QString &text, bool withCancel) override
    {
        auto buttons = QMessageBox::Yes | QMessageBox::No;
        if (withCancel)
            buttons |= QMessageBox::Cancel;
        switch (QMessageBox::question(nullptr, QStringLiteral("Brindle"), text, buttons)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    void warn(const QString &text) override { QMessageBox::warning(nullptr, QStringLiteral("Brindle"), text); }
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initialText) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, initialText, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    }
    QStringList pickFiles(const QString &caption, const QString &filter) override
    {
        return QFileDialog::getOpenFileNames(nullptr, caption, {}, filter);
    }
    QString pickFolder(const QString &caption) override { return QFileDialog::getExistingDirectory(nullptr, caption); }
    QString pickSaveFile(const QString &caption, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(nullptr, caption, {}, filter);
    }
    void addLogLine(const QString &) override {}
    void setProgress(Bar, int, int) override {}
    void refreshViews() override {}
};

// The window that stands for the main window until it exists: its close request saves the settings.
class StartWindow : public QMainWindow
{
public:
    explicit StartWindow(std::function<void()> onCloseRequest)
        : onCloseRequest_(std::move(onCloseRequest))
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        onCloseRequest_();
        event->accept();
    }

private:
    std::function<void()> onCloseRequest_;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brindle"));

    TrackStore store;
    Settings settings;
    DialogUi ui;
    Lifecycle lifecycle(ShellPaths::OfRunningProgram(), store, settings, ui);

    lifecycle.createMainWindowState();
    StartWindow window([&lifecycle] { lifecycle.closeRequest(); });
    window.setWindowTitle(QStringLiteral("Brindle"));
    window.resize(900, 600);
    lifecycle.loadAndApplySettings(nullptr);

    window.show();
    const int result = app.exec();
    lifecycle.close();
    return result;
}
