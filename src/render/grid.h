#pragma once

#include <QImage>

#include <functional>

// The grid over a picture of the whole map: one vertical and one horizontal
// black line per pass, at x = y = 23k for k = 0 to 18. beforePass, when
// given, runs before each pass and may draw into the image itself.
void DrawGrid(QImage &image, const std::function<void()> &beforePass = {});
