#pragma once

#include "settings/ProgramPaths.h"
#include "settings/Settings.h"

class SettingsView;
class Ui;

// Puts the settings into effect: the active upload path, then (when there is a view) the drive
// selector, the detection timer, the button panel, the drive types, the language, the track
// list's word wrap and the info-hint delays, and finally the encoder check. Number boxes that
// hold no whole number take their defaults. `view` may be null before the windows exist.
// User-interface thread.
void ApplySettings(Settings &settings, const ProgramPaths &paths, Ui &ui, SettingsView *view);

// The options dialog's format check: warns when LAME is missing (and turns AutoEncode off) and
// when the format is AAC while AACP is missing (and sets the format back to MP3). A bare
// program name counts when the PATH has it, as starting it would.
void CheckEncoderPaths(Settings &settings, Ui &ui);

// The warnings of the check, as the user reads them.
QString LameMissingText();
QString AacpMissingText();
