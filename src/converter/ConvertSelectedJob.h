#pragma once

#include "ConversionSteps.h"
#include "EncoderSettings.h"
#include "intake/IntakeSettings.h"
#include "trackstore/RowSnapshot.h"

#include <QString>

#include <vector>

// What "Convert selected..." takes from the settings when it starts: the converter set that
// "Custom settings" chooses (with its target format, read once), the three programs, where the
// new files go, and the AAC information run that reads a new AAC file's play time.
struct ConvertSelectedSettings
{
    EncoderSettings encoder;
    ConverterPrograms programs;
    IntakeSettings aacInfo;
    bool replaceSource = true;   // "Replace source files"
    QString destinationFolder;   // the folder box, used while replaceSource is off (program path)
    int parallelConversions = 0; // conversions at once; 0 for as many as there are cores
};

// One selected tracklist row as the worker sees it.
using SelectedRow = RowSnapshot;

// The work of one "Convert selected..." run: the rows behind the selected lines, in line order,
// and one snapshot of the settings.
struct ConvertSelectedJob
{
    ConvertSelectedSettings settings;
    std::vector<SelectedRow> rows;
};
