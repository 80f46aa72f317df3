/*
 * Draws map files as PNG pictures. The command entry hands RunFileCommand a callback that turns
 * the parsed options into a FileJob through renderJob, and the job carries a function that calls
 * RenderMap for one input and one output. renderJob checks the options, so on this path RenderMap
 * gets a factor and size already in range and only has to read, draw and deliver.
 */
#include "rendercommand.h"

#include "complain.h"
#include "filecommand.h"
#include "output.h"
#include "toolline.h"

#include <optional>

namespace {

constexpr int LargestScale = 10;
constexpr int LargestSize = 4096;

// The static inside the function gives registration and lookup one shared option object. Its
// default "1" lets renderJob parse a value even when --scale is absent.
const QCommandLineOption &scaleOption()
{
    static const QCommandLineOption option(QStringLiteral("scale"),
                                           QStringLiteral("Enlarge every pixel to an N x N block (1 to 10)."),
                                           QStringLiteral("N"), QStringLiteral("1"));
    return option;
}

const QCommandLineOption &sizeOption()
{
    static const QCommandLineOption option(
        QStringLiteral("size"), QStringLiteral("Fit the picture into an N x N square (1 to 4096), for thumbnails."),
        QStringLiteral("N"));
    return option;
}

// Both bounds are allowed: for 1 to 10, "10" gives 10, while "0", "11", "2.5" and an empty text
// give nothing.
std::optional<int> wholeNumber(const QString &text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

FileJob renderJob(const QCommandLineParser &parser, const QString &output, const Pictures &pictures)
{
    // This has to ask isSet, because the value of --scale is "1" even when nobody gave it.
    if (parser.isSet(scaleOption()) && parser.isSet(sizeOption()))
        return {{}, {}, QStringLiteral("--scale and --size do not go together.")};
    const auto scale = wholeNumber(parser.value(scaleOption()), 1, LargestScale);
    // 0 means that --size was not given. It lies outside the range a user may type, so --size 0 is
    // refused and not mistaken for a missing option.
    const auto size = parser.isSet(sizeOption()) ? wholeNumber(parser.value(sizeOption()), 1, LargestSize) : 0;
    if (!scale || !size)
        return {{}, {}, QStringLiteral("--scale takes 1 to %1, --size 1 to %2.").arg(LargestScale).arg(LargestSize)};
    if (!output.isEmpty() && output != StandardOutput && !HasSuffix(output, QStringLiteral("png")))
        return {{}, {}, QStringLiteral("render writes .png files.")};
    // factor and size are copied into the job, but pictures is held by reference and must outlive
    // it.
    return {[factor = *scale, size = *size, &pictures](const QString &input, const QString &out) {
                return RenderMap(input, out, factor, size, pictures);
            },
            QStringLiteral("png"), {}};
}

} // namespace

int RenderMap(const QString &fileName, const QString &output, int factor, int size, const Pictures &pictures)
{
    TileMap map;
    QString error = UnfitOutput(fileName, output);
    if (error.isEmpty())
        error = ReadMapForTool(fileName, map);
    // An unfit output or an unreadable map ends here, before Deliver is asked to write anything.
    if (!error.isEmpty())
        return Failed(error);
    const QString saved = Deliver(output, pictures.mapPng(map, factor, size));
    return saved.isEmpty() ? 0 : Failed(saved);
}

const Command RenderEntry{
    "render",
    "  render FILE -o OUT.png [--scale N | --size N]\n"
    "                                     the map as the editor shows it after Open Map\n",
    [](QCommandLineParser &parser) {
        AddOutputOptions(parser);
        parser.setApplicationDescription(QStringLiteral(
            "Writes a PNG picture of the map with the pixels of the editor's canvas after Open Map (414 x 368):\n"
            "to OUT.png, to standard output for -o -, or with -d to FOLDER/NAME.png for each map file NAME.cms."));
        parser.addOption(scaleOption());
        parser.addOption(sizeOption());
        parser.addPositionalArgument(QStringLiteral("render"), QStringLiteral("FILE...: the map files to draw."),
                                     QStringLiteral("render FILE..."));
    },
    [](const QCommandLineParser &) { return true; },
    [](const QCommandLineParser &parser, const Pictures *pictures) {
        return RunFileCommand(QStringLiteral("render"), parser,
                              [pictures](const QCommandLineParser &options, const QString &output) {
                                  return renderJob(options, output, *pictures);
                              });
    },
};
