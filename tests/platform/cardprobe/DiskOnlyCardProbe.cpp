// A broken card library for tests: it exports disk but no connect of its own. Like any real
// library it depends on the C library, so a lookup of "connect" through its handle finds the
// C library's socket function instead.

#include <cstdlib>

extern "C" char disk(char)
{
    const char *letter = std::getenv("BRINDLE_TEST_CARD_LETTER");
    return letter && *letter ? *letter : 'K';
}
