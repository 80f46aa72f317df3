#include "randomsource.h"

RandomSource &RandomSource::shared()
{
    static RandomSource source;
    return source;
}

double RandomSource::nextUniform()
{
    // The top 53 bits make an exact double; the scale is a power of two, so
    // no rounding can reach 1.
    return double(nextRaw() >> 11) * 0x1.0p-53;
}

quint64 RandomSource::nextRaw()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
