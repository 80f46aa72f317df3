#pragma once

#include "pictures.h"

// What tessellon-map and its picture program share around the command
// line: the same name, version and standard error.

// Before the application object: Qt's notes kept off standard error, and a
// write past a file size limit failing instead of ending the program.
void PrepareToolProcess();

// With the application object made: names the program and runs its
// command line (commandline.h). Returns the exit status.
int RunTool(const Pictures *pictures);
