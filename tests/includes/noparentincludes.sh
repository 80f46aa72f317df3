#!/bin/sh
# Lists every include whose path has a ".." step in the C++ files under the
# given folders, and fails if there is one.
if grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\./' "$@"; then
    echo 'Include a header by its folder ("map/mapmodel.h"), never through "..".' >&2
    exit 1
fi
exit 0
