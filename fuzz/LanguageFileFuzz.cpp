// The language file reader over any bytes: a document that parses stays within the reader's
// limits (depth, value and text lengths), and applying it sets only registered message texts.

#include "FuzzCheck.h"

#include "i18n/LanguageFile.h"
#include "i18n/MessageTexts.h"

#include <algorithm>

namespace {

// The deepest level below `element` (0 for an element without children).
int Depth(const LanguageElement &element)
{
    int deepest = 0;
    for (const LanguageElement &child : element.children)
        deepest = std::max(deepest, Depth(child) + 1);
    return deepest;
}

void CheckLimits(const LanguageElement &element)
{
    FUZZ_CHECK(element.text.size() <= LanguageFile::kMaxTextLength);
    for (const auto &attribute : element.attributes)
        FUZZ_CHECK(attribute.second.size() <= LanguageFile::kMaxValueLength);
    for (const LanguageElement &child : element.children)
        CheckLimits(child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const std::optional<LanguageElement> root = LanguageFile::Parse(Fuzz::Bytes(data, size));
    if (!root)
        return 0;
    FUZZ_CHECK(Depth(*root) <= LanguageFile::kMaxDepth);
    CheckLimits(*root);

    MessageTexts texts;
    const int set = LanguageFile::ApplyMessageTexts(*root, texts);
    FUZZ_CHECK(set >= 0);
    FUZZ_CHECK(texts.entries().size() == MessageTexts::EnglishTexts().size());
    if (const LanguageElement *window = LanguageFile::Window(*root, u"Form1")) {
        for (const auto &attribute : window->attributes)
            LanguageFile::ListEntries(LanguageFile::Unescape(attribute.second));
    }
    return 0;
}
