#pragma once

#include <QChar>
#include <QString>

#include <chrono>
#include <optional>

// What adding files needs from the settings: which formats are taken, the AAC decoder that reads AAC file information
// (the ENCODING AACD setting) and how long one information run may take; for adds to the
// tracklist, the phone's drive and the bit rate above which the update converts a file, with
// which a file already on the phone is recognised (PhoneTracks).
struct IntakeSettings
{
    // Whether new tracklist rows (and phone rows a file turned out to be) also go into the
    // selected playlist; off for the entries of a playlist file, which go into its own playlist.
    bool toSelectedPlaylist = true;
    QString aacd;
    std::chrono::milliseconds aacdTimeLimit{30000};
    // PhoneDrive; null when no phone drive is chosen (then no file is taken for a phone track).
    QChar phoneDrive;
    // MaxBitrate when AutoEncode is on; nothing when the update converts no file.
    std::optional<int> conversionLimit;
    // Files in formats the phone does not play (FLAC, Ogg, Opus, WAV, AIFF, Apple Lossless, WMA)
    // are taken, to be converted on their way to the phone (ConvertOtherFormats).
    bool otherFormats = true;

    // Whether a file of `bitRate` kbit/s goes onto the card as it is, not converted.
    bool copiedAsIs(qint64 bitRate) const { return !conversionLimit || bitRate <= *conversionLimit; }
};
