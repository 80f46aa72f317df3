#pragma once

#include <QStringList>

// The commands that draw run in a program of their own, which loads Qt GUI:
// tessellon-map-pictures, beside this program in the build tree, and under
// the install prefix in the folder of programs that others run
// (libexec/tessellon). The tool hands such a command over to it whole, its
// own arguments, standard input and output included, by becoming it.

// Replaces this process with the picture program run with arguments (the
// program name first). Returns only when that fails, after saying why, with
// the status of a command that could not run.
int HandOverToPictures(const QStringList &arguments);
