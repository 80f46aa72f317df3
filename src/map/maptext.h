#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The texts of a map file, its name and its events: Windows-1252, one byte
// a character, each on a line of its own.

// The text that bytes of a name or an event stand for: Windows-1252, with
// the five bytes it leaves undefined read as the control characters of
// their numbers. Each byte gives a character of its own, so that equal
// texts have equal bytes.
QString MapFileText(QByteArrayView bytes);

// What a name or an event text becomes in a file: line breaks would split
// it over two lines, so every CR and LF is dropped.
QString withoutLineBreaks(QString text);

// The bytes of text in a file, its line breaks dropped; nothing when the
// file cannot hold one of its characters.
std::optional<QByteArray> MapFileBytes(const QString &text);
