#pragma once

#include "fingerprint.h"

#include "map/mapresult.h"

#include <QByteArray>
#include <QString>

// A map as text for git's textconv: UTF-8, the name first, then one line
// per cell that starts with the cell's name as diff gives it, "cell 40
// (column 4, row 2, line 42): ", so that every line of git diff, git log -p,
// --word-diff and git blame names the cell it shows.
//
// It never fails: a failing textconv stops git log -p and hides every older
// commit. A file that is no readable map (a conflicted or cut one, or no map
// at all) gives one line with the reason, then its lines as they are; so
// does a file that could not be read (readFile says why). A file whose lines
// are not shown gives that line alone, with its length and SHA-256 beside
// the reason, so that a change to it still shows: a binary one (it holds a
// NUL byte), whose raw bytes would pour into git show, and one past the
// map's bound, whose bytes went to pastBound instead of content.
QByteArray MapAsText(const QByteArray &content, const MapResult &readFile = {},
                     const Fingerprint &pastBound = {});

// Reads fileName (a plain file or a pipe, or standard input for "-") and
// gives its text, a file it cannot read included.
QByteArray TextOfInput(const QString &fileName);
