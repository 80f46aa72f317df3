#pragma once

#include <QByteArray>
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

// Why output cannot be written for input, before anything is: a folder, a
// device or a pipe, or the input itself under any name. Empty when it can.
QString UnfitOutput(const QString &input, const QString &output);
