#pragma once

#include <QtGlobal>

// The random numbers of the Random Pattern dialog: a splitmix64 generator
// that always starts from the same state and is never seeded, so the n-th
// generation after program start draws the same numbers on every run, on
// every platform and with every compiler.
class RandomSource
{
public:
    // The one generator of the program; it lives as long as the process, so
    // closing the dialog does not restart the sequence.
    static RandomSource &shared();

    // Uniform in [0, 1), with 53 random bits.
    double nextUniform();

    bool operator==(const RandomSource &other) const { return m_state == other.m_state; }

private:
    quint64 nextRaw();

    quint64 m_state = 0;
};
