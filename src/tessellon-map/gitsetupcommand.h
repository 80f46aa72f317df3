#pragma once

#include "command.h"

// tessellon-map git-setup [--global] [--remove]: sets git up to run this
// program for maps (gitsetup.h), printing each change to standard output
// and each trouble to standard error. Returns SetUpGit's status.
int GitSetupCommand(bool global, bool remove);

extern const Command GitSetupEntry;
