#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build and run, and nothing
# when they are all present. Called by the other scripts.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/helpers.sh

need_packages build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev \
    libqt6sql6-sqlite fonts-dejavu-core fonts-dejavu-extra xvfb xauth
