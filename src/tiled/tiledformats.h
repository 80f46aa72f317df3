#pragma once

#include "tileddocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The Tiled formats that export writes and import reads, one row each: a
// new format is its row in TiledFormats and its reader and writer, in files
// of their own as tmxreader.cpp and tmxwriter.cpp are. The command line,
// the names of files and the conversions all go by the rows.

// The rows' names in code.
enum class TiledFormat { Tmx, Tmj };

struct TiledFormatRow
{
    TiledFormat format;
    // Its name for --format, and its name for people ("TMX").
    QString name;
    QString title;
    // The suffixes of its files, without the dot; the first is the one an
    // output named after its input gets.
    QStringList suffixes;
    // Reads a map into document; returns why it cannot, or nothing, and
    // sets line to where it stopped, where there is one.
    QString (*read)(const QByteArray &content, TiledDocument &document, int &line);
    QByteArray (*write)(const TiledDocument &document);
};

// Every row, the default format first.
const QList<TiledFormatRow> &TiledFormats();

const TiledFormatRow &TiledFormatRowOf(TiledFormat format);

// The format named name ("tmx"), or none.
std::optional<TiledFormat> TiledFormatNamed(const QString &name);

// The format a file name asks for by its suffix, in any case, or none.
std::optional<TiledFormat> TiledFormatOf(const QString &fileName);

// The formats' names as the command line takes them: "tmx or tmj".
QString TiledFormatNames();

// The suffixes of every format: ".tmx, .tmj or .json".
QString TiledSuffixes();
