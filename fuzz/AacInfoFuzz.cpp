// The AAC decoder's information lines over any output: a play time is found only on a line that
// holds "secs", is never negative, and the tags found are single lines without
// blanks or control characters at either end.

#include "FuzzCheck.h"

#include "intake/AacTrack.h"
#include "platform/ConsoleProcess.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QStringList lines = ConsoleProcess::Lines(Fuzz::Bytes(data, size));
    const std::optional<AacInfo> info = ParseAacInfo(lines);
    bool hasSecs = false;
    for (const QString &line : lines)
        hasSecs = hasSecs || line.contains(QLatin1String("secs"));
    if (!hasSecs)
        FUZZ_CHECK(!info);
    if (!info)
        return 0;
    FUZZ_CHECK(info->seconds >= 0);
    for (const QString *tag : {&info->artist, &info->title, &info->album}) {
        FUZZ_CHECK(!tag->contains(u'\n') && !tag->contains(u'\r'));
        FUZZ_CHECK(tag->isEmpty() || (tag->front() > u' ' && tag->back() > u' '));
    }
    return 0;
}
