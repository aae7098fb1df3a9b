#pragma once

#include "ConverterCommands.h"
#include "EncoderSettings.h"
#include "EncoderTemplates.h"
#include "RedirectList.h"
#include "platform/WorkerOutcome.h"
#include "trackstore/RowEdit.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>

// The decoder of the formats the phone does not play: ffmpeg, found on the PATH by its bare name.
inline const QString kFfmpegProgram = QStringLiteral("ffmpeg");

// The three encoder programs as the settings name them (LAME, AACD, AACP), and ffmpeg.
struct ConverterPrograms
{
    QString lame;
    QString aacd;
    QString aacp;
    QString ffmpeg = kFfmpegProgram;
};

// One file to convert, as its tracklist row describes it.
struct ConversionSource
{
    QString path;           // program path of the source file
    TrackTags tags;         // for the encoder's tags
    qint64 playSeconds = 0; // from the row's Time; 0 when it is not a play time
    qint64 size = 0;        // bytes; gives a play time when the row has none
};

// What the steps report while they work; any member may be empty. Called on the thread that
// runs the steps.
struct ConversionSink
{
    std::function<void(const QString &line)> log;
    // LAME's percentage while it encodes (the Encoding bar).
    std::function<void(int percent)> encoderProgress;
};

// The conversion steps shared by both conversion runs: the decoding step (ffmpeg for a source
// the phone does not play, straight to a stereo 16-bit WAV work file at 44.1 kHz, or 48 kHz for a
// 48 kHz source; AACD for another source that is not MP3; LAME --decode for an MP3 source with an
// AAC target) and the encoding
// step (LAME with its progress, or AACP), into the work files on drive C. Each program gets a
// time limit from the length of its work and is stopped (ended, with the programs it started)
// when the cancel flag is set; the wait ends the moment the program ends. The work files are the
// converter's: two runs that use these steps must not overlap (the run gate sees to that), and
// conversions side by side each map drive C to a folder of their own (ConversionPool).
// Lives on the thread that runs a conversion; one object per run or job.
class ConversionSteps
{
public:
    ConversionSteps(const EncoderSettings &settings, const ConverterPrograms &programs, const std::atomic<bool> &cancel,
                    ConversionSink sink);

    EncoderSettings::Format target() const { return settings_.targetFormat; }

    // Decodes (when needed) and encodes `source` into the work output of the target format
    // (WorkOutput()). Done: the work output holds the new file. Aborted or Failed: the partial
    // work files are removed.
    WorkerOutcome Convert(const ConversionSource &source);

    // "C:\temp.mp3" for the MP3 target, "c:\temp.m4a" for AAC.
    QString WorkOutput() const;
    // The BitRate text of a new MP3 file: the CBR or ABR bit rate, or the middle of the VBR range.
    QString NewMp3BitRate() const;
    // The extension of the target format: ".mp3" or ".m4a".
    QString TargetExtension() const;
    // The row edit for a file converted into `destination` (drive form): its size read from the
    // placed file, and the BitRate of the target format (for AAC from the play time `seconds`).
    RowEdit ConvertedEdit(TrackTable::RowId id, const QString &destination, qint64 seconds) const;

    // ((size div 1024) * 8) div seconds; 0 for a play time of 0 s.
    static qint64 AacBitRate(qint64 size, qint64 seconds);
    // How long one program may take for `source`: two minutes plus four times its play time.
    static std::chrono::milliseconds TimeLimit(const ConversionSource &source);
    // Removes the three work files.
    static void RemoveWorkFiles();
    // Removes c:\temp.wav, which the encoder has read once Convert is done.
    static void RemoveDecodedFile();
    // Whether `sourcePath` is decoded to c:\temp.wav before it is encoded to `target`.
    static bool Decodes(const QString &sourcePath, EncoderSettings::Format target);
    // Whether `sourcePath` is decoded with ffmpeg: its content is no format the phone plays, or
    // its name does not say what it holds (PhonePlaysFile).
    static bool DecodesWithFfmpeg(const QString &sourcePath);

private:
    WorkerOutcome Run(const EncoderCommand &command, const ConversionSource &source, bool lameProgress);

    EncoderSettings settings_;
    ConverterPrograms programs_;
    const std::atomic<bool> &cancel_;
    ConversionSink sink_;
    RedirectList redirect_;
};
