/*
 * Creates the options dialog once, parented to the window, and adds the Options action that runs
 * it modally through exec().
 */
#include "shell/OptionsController.h"

#include "shell/ObjectNames.h"
#include "shell/OptionsDialog.h"

#include <QMainWindow>

using namespace ObjectNames;

OptionsController::OptionsController(const WindowContext &context, const ProgramPaths &paths, SettingsView &view,
                                     QObject *parent)
    : FeatureController(context, parent)
    , dialog_(new OptionsDialog(context.settings, paths, context.ui, view, context.window))
{
    addAction(kOptions, QStringLiteral("Options"), [this] { dialog_->exec(); });
}
