#pragma once

#include <QByteArrayView>
#include <QString>

// Qt's JSON parser builds the whole document before anything is read from
// it, a few dozen bytes for every value: a file of 64 MiB made of tile ids
// would take gigabytes. This looks through the text first, in one pass that
// keeps nothing, for a "data" array of more than the 288 cells of a
// Tessellon map, or more values in all than any map has. Returns why the
// file is refused, and sets line to where that was found; nothing for any
// other file, malformed ones too, whose fault the parser then names.
QString OversizedTmj(QByteArrayView content, int &line);

// The most values a JSON map may hold in all: a map with an event in every
// cell has about 7,000.
constexpr qint64 MostTmjValues = 100'000;
