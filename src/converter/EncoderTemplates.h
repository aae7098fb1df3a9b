#pragma once

#include "EncoderSettings.h"
#include "platform/CommandLine.h"

#include <QString>
#include <QStringList>

// The argument texts handed to LAME, AACD and AACP, each filled for one file. The texts are kept
// letter for letter as the encoders have always received them; file paths and tag values go in
// as whole values (see CommandLine), so that no title can add, split or end an argument.

// The templates, each quoted from its leading blank to its end.
inline const QString LameEncodeTemplate = QStringLiteral(R"( <bitrate> <qual> <mode> --disptime 3 --tt "<title>" )"
                                                         R"( --ta "<artist>"  --tl "<album>" --add-id3v2 "<infile>")"
                                                         R"( "<outdir>\<outfile>")");
inline const QString LameDecodeTemplate = QStringLiteral(R"( --decode --disptime 3 "<infile>" "<outfile>")");
inline const QString AacpEncodeTemplate =
    QStringLiteral(" <bitrate> <qual> <profile> <mode> <tags> <infile> <outfile>");

// The work files on drive C (the program's work folder on systems without drive letters).
inline const QString kWorkWav = QStringLiteral("c:\\temp.wav");
inline const QString kWorkMp3 = QStringLiteral("C:\\temp.mp3");
inline const QString kWorkM4a = QStringLiteral("c:\\temp.m4a");

// The tags of the track being converted, as its row holds them.
struct TrackTags
{
    QString artist;
    QString title;
    QString album;
};

// The names of the AAC VBR qualities, by the index the settings store.
const QStringList &AacVbrQualityNames();

// LameEncodeTemplate filled for a track; `inputFile` is the source itself for an MP3 source and
// c:\temp.wav otherwise.
CommandLine FillLameEncode(const EncoderSettings &settings, const TrackTags &tags, const QString &inputFile);

// LameDecodeTemplate for the source `path`, decoding into C:\temp.wav.
CommandLine FillLameDecode(const QString &path);

// AacpEncodeTemplate filled for a track (c:\temp.wav to c:\temp.m4a).
CommandLine FillAacpEncode(const EncoderSettings &settings, const TrackTags &tags);

// " -o C:\temp.wav " and the source path in double quotes.
CommandLine AacdDecodeArgs(const QString &path);
