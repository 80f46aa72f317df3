#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writing the commands' results. Every output goes through SaveWhole: it
// appears whole or not at all.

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
