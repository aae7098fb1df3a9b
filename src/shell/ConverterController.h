#pragma once

#include "converter/ConvertSelected.h"
#include "shell/FeatureController.h"

class ConverterPanel;
struct Settings;

// The "Music converter" side panel and its "Convert selected..." command. The run itself lives
// in converter/ConvertSelected and reaches the window through the Ui port; this controller takes
// the settings' snapshot and the run gate's ticket and keeps the panel's controls in step with
// the settings.
class ConverterController : public FeatureController
{
    Q_OBJECT

public:
    ConverterController(const WindowContext &context, QObject *parent = nullptr);

    // The panel's contents, for the window to place in the side bar.
    ConverterPanel *panel() const { return panel_; }
    ConvertSelected &run() { return run_; }

    // The commands of this feature.
    void convertSelected();
    void abortConversion();
    // "Browse..." beside the destination folder box.
    void browseDestinationFolder();
    // The settings were loaded or applied: the panel shows them.
    void showSettings();

private:
    ConverterPanel *panel_;
    ConvertSelected run_;
};
