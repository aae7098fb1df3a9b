#pragma once

#include "ConvertSelectedJob.h"

#include <QString>

#include <vector>

// The one question "Convert selected..." asks before a run replaces the user's own files: what
// the run would replace, gathered from its rows, and the text that names it. Each fact is a
// sentence of its own, so that further facts about the sources join the same question.
class ReplaceQuestion
{
public:
    // What the run over `rows` with `settings` would replace: with "Replace source files" off,
    // nothing. Rows whose file is missing and a file named by two rows count once.
    static ReplaceQuestion Of(const std::vector<SelectedRow> &rows, const ConvertSelectedSettings &settings);

    // Source files that their converted copies would replace.
    int replacedFiles() const { return replaced_; }
    // Those of them that are lossless (FLAC, WAV, AIFF, Apple Lossless), whose quality a
    // converted copy loses for good.
    int losslessFiles() const { return lossless_; }
    // Whether the run must ask before it starts.
    bool needed() const { return replaced_ > 0; }
    // The question (Yes / No); empty when nothing would be replaced.
    QString text() const;

private:
    int replaced_ = 0;
    int lossless_ = 0;
};
