#pragma once

#include "shell/FeatureController.h"
#include "transfer/UpdateRun.h"

// "Update mobile...": the actions of the Actions panel's button, the button panel and the
// "Mobile phone" menu, and the Log panel's "Abort". The run itself lives in transfer/UpdateRun
// (the window's, since queue processing starts it too) and reaches the window through the Ui
// port; this controller takes the settings' snapshot and the run gate's ticket.
class UpdateController : public FeatureController
{
    Q_OBJECT

public:
    UpdateController(const WindowContext &context, QObject *parent = nullptr);

    UpdateRun &run() { return context_.updateRun; }

    // The commands of this feature.
    void updatePhone();
    void abortUpdate();
    // "Reset program": the run flags back to their start values.
    void ResetFlags();

    // The window is about to close; true when it may close now. While the phone's database still
    // lists files that "Remove" deleted from the phone, asks once whether to update the phone
    // first: Yes starts the update (or waits for the one running) and closes the window when it
    // ends; No closes; Cancel keeps the window open.
    bool closeRequested();

private:
    bool closeAfterRun_ = false; // the window closes when the run ends
};
