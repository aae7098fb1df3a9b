#pragma once

#include "settings/ProgramPaths.h"
#include "shell/FeatureController.h"

class OptionsDialog;
class SettingsView;

// The options dialog ("Form2"), created once with the window, and the "Options" entry of the
// File menu that shows it. The dialog applies the settings through `view`, the window's own
// SettingsView, which also takes the language chosen in it.
class OptionsController : public FeatureController
{
    Q_OBJECT

public:
    OptionsController(const WindowContext &context, const ProgramPaths &paths, SettingsView &view,
                      QObject *parent = nullptr);

    OptionsDialog *dialog() const { return dialog_; }

private:
    OptionsDialog *dialog_;
};
