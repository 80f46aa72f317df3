#include "drawnpictures.h"

#include "tessellon-map/toolprocess.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace {

// The words on the pictures of --png need fonts, which only a
// QGuiApplication has.
bool drawsText(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0 || std::strncmp(argv[i], "--png=", 6) == 0)
            return true;
    return false;
}

} // namespace

// tessellon-map-pictures: the commands of tessellon-map that draw, which it
// hands over to this program with the same arguments (tessellon-map/handover.h).
// No window system is needed: the pictures are drawn into plain images, so
// the tool runs in build steps and thumbnailers as it is; the fonts of --png
// come through the offscreen platform.
int main(int argc, char *argv[])
{
    PrepareToolProcess();
    std::unique_ptr<QCoreApplication> app;
    if (drawsText(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const DrawnPictures pictures;
    return RunTool(&pictures);
}
