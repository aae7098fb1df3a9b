#pragma once

#include "platform/Ui.h"

#include <QString>

#include <optional>

// The Ui port of a command-line run: messages go to standard error, questions are answered as
// the command line says (Yes with --yes, otherwise No), a text prompt gets the one answer the
// command prepared, and there are no file choosers, log panel or progress bars to show.
// User-interface thread.
class ConsoleUi : public Ui
{
public:
    explicit ConsoleUi(bool answerYes);

    Answer ask(const QString &text, bool withCancel = false, Kind kind = Kind::Confirmation) override;
    void warn(const QString &text, Kind kind = Kind::Warning) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initialText) override;
    QStringList pickFiles(const QString &caption, const QString &filter) override;
    QString pickFolder(const QString &caption) override;
    QString pickSaveFile(const QString &caption, const QString &filter) override;
    void addLogLine(const QString &message) override;
    void setProgress(Bar bar, int value, int maximum) override;
    void refreshViews() override;

    // The answer the next askText gets; nothing cancels it.
    void setTextAnswer(const QString &text) { textAnswer_ = text; }
    // How many warnings were shown so far.
    int warnings() const { return warnings_; }
    // Whether a question was answered No.
    bool declined() const { return declined_; }

    // Prints `text` on standard error, each line of it as a line of its own.
    static void PrintError(const QString &text);

private:
    const bool answerYes_;
    std::optional<QString> textAnswer_;
    int warnings_ = 0;
    bool declined_ = false;
};
