// The encoder's console lines and LAME's progress over any output, fed whole and fed in pieces
// cut where the input says (its first byte is the piece length): the lines must not depend on
// where the pieces were cut, and a progress is found only where a progress line is.

#include "FuzzCheck.h"

#include "converter/RedirectList.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = qsizetype(data[0] % 17) + 1;
    const QByteArray output = Fuzz::Bytes(data + 1, size - 1);

    RedirectList whole;
    whole.feed(output);
    RedirectList pieces;
    for (qsizetype from = 0; from < output.size(); from += piece)
        pieces.feed(output.mid(from, piece));
    const QStringList lines = whole.lines();
    FUZZ_CHECK(pieces.lines() == lines);
    for (const QString &line : lines)
        FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r'));

    // A progress line may carry any whole number, so only "no progress line" is told apart.
    if (EncoderProgress(lines) != -1) {
        bool marked = false;
        for (const QString &line : lines)
            marked = marked || line.contains(QLatin1String("%)|"));
        FUZZ_CHECK(marked);
    }
    whole.clear();
    FUZZ_CHECK(whole.lines().isEmpty());
    return 0;
}
