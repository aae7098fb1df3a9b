#pragma once

#include <QString>

// The upload folder in effect on the phone's card ("\mobile\audio\" until the settings are
// loaded). Loading and applying the settings set it from UploadPath and nothing else changes
// it; the copy, conversion and build runs read it. Any thread may read it. A value that the
// upload path rule takes is kept in its normalised form ("music" gives "\music\"); one that it
// refuses is kept as it is, and the update's check refuses the run.
QString ActiveUploadPath();
void SetActiveUploadPath(const QString &uploadPath);

// "\mobile\audio\", the value at start.
QString DefaultUploadPath();
