// A card library for tests: a card is always attached, on drive K.

extern "C" {

unsigned char connect(int)
{
    return 1;
}

char disk(char)
{
    return 'K';
}
}
