#pragma once

#include <QString>

#include <chrono>

// What adding files needs from the settings: the AAC decoder that reads AAC file information
// (the ENCODING AACD setting) and how long one information run may take.
struct IntakeSettings
{
    QString aacd;
    std::chrono::milliseconds aacdTimeLimit{30000};
};
