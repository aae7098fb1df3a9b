#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a command needs from the person in front of the screen. The main window implements it
// with real dialogs and its log panel; tests implement it with a scripted fake. Called on the
// user-interface thread only.
class Ui
{
public:
    enum class Answer { Yes, No, Cancel };
    // The kind of a message box, which its icon shows: a question or a notice to confirm, or a
    // warning.
    enum class Kind { Confirmation, Warning };
    // The progress bars of the log panel.
    enum class Bar { Copying, Encoding, Overall };

    virtual ~Ui() = default;

    // A question with Yes and No buttons (and Cancel when withCancel).
    virtual Answer ask(const QString &text, bool withCancel = false, Kind kind = Kind::Confirmation) = 0;
    // A message with an OK button.
    virtual void warn(const QString &text, Kind kind = Kind::Warning) = 0;
    // A question with a list of items (file paths, say) below its text, and OK and Cancel; true
    // for OK. Without a box of its own, it is asked as a Yes/No question with the items on lines
    // below the text.
    virtual bool confirmList(const QString &text, const QStringList &items)
    {
        QStringList lines{text};
        lines << items;
        return ask(lines.join(QLatin1Char('\r'))) == Answer::Yes;
    }
    // A one-line input dialog; nothing when the user cancels.
    virtual std::optional<QString> askText(const QString &caption, const QString &prompt,
                                           const QString &initialText) = 0;
    // File and folder choosers; empty when the user cancels. `filter` is a Qt name filter.
    virtual QStringList pickFiles(const QString &caption, const QString &filter) = 0;
    virtual QString pickFolder(const QString &caption) = 0;
    virtual QString pickSaveFile(const QString &caption, const QString &filter) = 0;
    // One program file. On Windows `windowsFilter` (a Qt name filter) applies; elsewhere the
    // chooser offers every executable file. Empty when the user cancels.
    virtual QString pickProgram(const QString &caption, const QString &windowsFilter)
    {
        return pickFiles(caption, windowsFilter).value(0);
    }

    // Appends a line to the log (the log adds the time of day in front).
    virtual void addLogLine(const QString &message) = 0;
    virtual void setProgress(Bar bar, int value, int maximum) = 0;
    // What a long run says under the overall bar: the files left and the time they may take
    // ("3 files left, about 12 min to go"); empty clears it. Nothing by default.
    virtual void setRunProgressText(const QString & /*text*/) {}
    // Redisplays the track list and the deleted list.
    virtual void refreshViews() = 0;

    // The window around a run. A console has no track list, panels, preview or timer, so by
    // default these do nothing.
    enum class Panel { Log, Playlists };
    // A run that holds the run gate locks the track list while it works and unlocks it once the
    // list may be used again, before it leaves the gate; the window keeps the list disabled while
    // any holder locks it.
    virtual void lockTrackList(bool /*locked*/) {}
    virtual void setPanelOpen(Panel /*panel*/, bool /*open*/) {}
    // Stops and closes the media preview, which may be playing a file the run replaces.
    virtual void closePreview() {}
    // A run that Abort can stop offers it (true) once at its start and withdraws its offer
    // (false) once, when it is aborted or ends; the window keeps Abort available while any run
    // offers it.
    virtual void setAbortAvailable(bool /*available*/) {}
    // Pauses or resumes the card-detection timer.
    virtual void setDetectionTimerEnabled(bool /*enabled*/) {}
    virtual void beep() {}
};
