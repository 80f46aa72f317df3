#pragma once

#include "map/mapmodel.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Reading maps and writing results for the commands. Every output goes
// through SaveWhole: it appears whole or not at all.

#include "map/mapresult.h"

// A failure as one line: "FILE:LINE: reason", or "FILE: reason" when no
// line applies.
QString ToolLine(const MapResult &result);

// Reads the map file into map, after a reset. Returns nothing, or its
// failure as a ToolLine.
QString ReadMapForTool(const QString &fileName, TileMap &map);

// Writes content to fileName; returns "FILE: reason" on failure, or nothing.
QString SaveContent(const QString &fileName, const QByteArray &content);

// The output name that stands for standard output, as in "-o -".
extern const QString StandardOutput;

// Writes content to output, a file name or StandardOutput; returns "FILE:
// reason" on failure, or nothing. Standard output gets the content only once
// it is complete, so a failure before it leaves nothing there either.
QString Deliver(const QString &output, const QByteArray &content);

// The picture as PNG bytes.
QByteArray PngBytes(const QImage &picture);

// Prints one line to standard error, its control characters but the tab
// written as \xHH.
void Complain(const QString &line);
