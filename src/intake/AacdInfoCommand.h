#pragma once

#include "platform/CommandLine.h"
#include "platform/EncoderCommand.h"

#include <QString>

// " -i " and the file's path in double quotes.
CommandLine AacdInfoArgs(const QString &path);

// The AACD information start for `path`.
EncoderCommand AacdInfoCommand(const QString &aacdSetting, const QString &path);
