/*
 * Turns the text of a JSON map into a TiledDocument. The size check runs first, then Qt's parser,
 * and then readMap() walks the parsed tree down to tilesets, layers, objects and properties,
 * filling the document as it goes. Problems go through fail(), which keeps the first one in
 * m_error, and the loops over tilesets, layers and objects test ok() before each item. After a
 * failure the document may be partly filled, so it counts only when the returned text is empty.
 */
#include "tmjformat.h"

#include "layerdata.h"
#include "mapconversion.h"
#include "tmjbounds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Reads the members a Tessellon map can have and ignores the rest; the first
// problem stops the reading.
class TmjReader
{
public:
    explicit TmjReader(TiledDocument &document) : m_document(document) {}

    QString read(const QByteArray &content, int &line)
    {
        // Must come before fromJson(), which would already have built the whole tree.
        // OversizedTmj() has set line when it gives a reason.
        if (const QString oversized = OversizedTmj(content, line); !oversized.isEmpty())
            return oversized;
        QJsonParseError parsed{};
        const QJsonDocument json = QJsonDocument::fromJson(content, &parsed);
        if (parsed.error != QJsonParseError::NoError) {
            line = int(content.left(parsed.offset).count('\n')) + 1;
            return QStringLiteral("The JSON is malformed: %1.").arg(parsed.errorString());
        }
        // A root object without a "type", or with one that is no string, passes as a map; a
        // different string, or an array as the root, does not.
        if (!json.isObject() || json.object().value(QStringLiteral("type")).toString(QStringLiteral("map"))
                                    != QStringLiteral("map"))
            return QStringLiteral("This is not a Tiled JSON map.");
        readMap(json.object());
        return m_error;
    }

private:
    bool ok() const { return m_error.isEmpty(); }

    // Later errors are dropped, since they often follow from the first. An empty error changes
    // nothing, so the result of a check can be passed in directly.
    void fail(const QString &error)
    {
        if (m_error.isEmpty())
            m_error = error;
    }

    // A whole number that fits an int; missing gives fallback.
    int number(const QJsonObject &object, const char *key, int fallback = 0)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        // Anything but a number becomes NaN, which fails every comparison; the negated test below
        // therefore refuses it, along with infinities and values beyond 2147483647 either way. 2.5
        // falls to the floor() test, and what remains converts to int without loss.
        const double number = value.toDouble(std::nan(""));
        if (!(std::fabs(number) <= 0x7fffffff) || number != std::floor(number)) {
            fail(QStringLiteral("The member \"%1\" is not a whole number.").arg(QLatin1String(key)));
            return fallback;
        }
        return int(number);
    }

    // A missing member gives 0 without an error, but a null or a string such as "1.5" is refused.
    double decimal(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isDouble())
            fail(QStringLiteral("The member \"%1\" is not a number.").arg(QLatin1String(key)));
        return value.toDouble();
    }

    // Unlike number() and array(), this reports nothing: a missing member and one of another type
    // both give an empty string.
    QString string(const QJsonObject &object, const char *key) const
    {
        return object.value(QLatin1String(key)).toString();
    }

    QJsonArray array(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isArray())
            fail(QStringLiteral("The member \"%1\" is not an array.").arg(QLatin1String(key)));
        // Empty for a missing or wrong member, so the callers' loops simply do not run.
        return value.toArray();
    }

    void readMap(const QJsonObject &map)
    {
        m_document.orientation = string(map, "orientation");
        m_document.width = number(map, "width");
        m_document.height = number(map, "height");
        m_document.tileWidth = number(map, "tilewidth");
        m_document.tileHeight = number(map, "tileheight");
        // As Tiled reads it: 1 and true are infinite, so is "1".
        m_document.infinite = map.value(QStringLiteral("infinite")).toVariant().toInt() != 0;
        // The geometry is checked before tilesets and layers are read, and only if all the numbers
        // above could be read.
        if (ok())
            fail(CheckMapGeometry(m_document));
        if (ok())
            m_document.properties = properties(map);
        for (const QJsonValue &tileset : array(map, "tilesets")) {
            if (ok())
                readTileset(tileset.toObject());
        }
        for (const QJsonValue &layer : array(map, "layers")) {
            if (ok())
                readLayer(layer.toObject());
        }
    }

    TiledProperties properties(const QJsonObject &owner)
    {
        TiledProperties result;
        for (const QJsonValue &each : array(owner, "properties")) {
            const QJsonObject property = each.toObject();
            const QJsonValue value = property.value(QStringLiteral("value"));
            // The text is what the property says; nonString records that the JSON value was no
            // string. The number 3 gives "3" in both, the string "3" gives "3" and an empty
            // nonString, and null gives an empty text and "null".
            const QString nonString = nonStringValue(value);
            const QString text = value.isDouble() || value.isBool() ? nonString : value.toString();
            result << TiledProperty{string(property, "name"), string(property, "type"), text, nonString};
        }
        return result;
    }

    // A property's value that is no string, in words; a number or a bool as
    // Tiled writes it, since the walkable flag and the layer are those.
    static QString nonStringValue(const QJsonValue &value)
    {
        switch (value.type()) {
        case QJsonValue::Double:
            // 17 digits keep whole numbers such as 1000000 in plain digits, where the default of
            // six would write 1e+06.
            return QString::number(value.toDouble(), 'g', 17);
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Object:
            return QStringLiteral("an object");
        case QJsonValue::Array:
            return QStringLiteral("an array");
        default:
            return {};
        }
    }

    void readTileset(const QJsonObject &json)
    {
        TiledTileset tileset;
        // A missing or non-numeric firstgid becomes 0 here and fails the range test, as ids start
        // at 1. The upper limit leaves the top four bits free, where Tiled keeps the flip and
        // rotation flags of a cell.
        const double firstGid = json.value(QStringLiteral("firstgid")).toDouble();
        if (!(firstGid >= 1 && firstGid <= 0x0fffffff) || firstGid != std::floor(firstGid))
            fail(QStringLiteral("The tileset's firstgid is not a tile id."));
        // Converting a double outside the range of quint32 is undefined in C++, so a refused value
        // is never converted.
        tileset.firstGid = ok() ? quint32(firstGid) : 0;
        tileset.source = string(json, "source");
        tileset.name = string(json, "name");
        tileset.tileWidth = number(json, "tilewidth");
        tileset.tileHeight = number(json, "tileheight");
        tileset.tileCount = number(json, "tilecount");
        tileset.columns = number(json, "columns");
        tileset.margin = number(json, "margin");
        tileset.spacing = number(json, "spacing");
        tileset.image = string(json, "image");
        tileset.imageWidth = number(json, "imagewidth");
        tileset.imageHeight = number(json, "imageheight");
        m_document.tilesets << tileset;
    }

    void readLayer(const QJsonObject &json)
    {
        TiledLayer layer;
        layer.name = string(json, "name");
        layer.id = number(json, "id");
        // Missing, or not a bool, counts as visible.
        layer.visible = json.value(QStringLiteral("visible")).toBool(true);
        const QString type = string(json, "type");
        if (type == QStringLiteral("tilelayer")) {
            // number() runs while the arguments are evaluated, before this fail(), so its message
            // wins if the width or height is unreadable.
            fail(CheckLayerSize(layer.name, number(json, "width"), number(json, "height")));
            if (ok())
                readData(json, layer);
        } else if (type == QStringLiteral("objectgroup")) {
            layer.kind = TiledLayer::Kind::Objects;
            for (const QJsonValue &object : array(json, "objects")) {
                if (ok())
                    layer.objects << readObject(object.toObject());
            }
        } else if (type == QStringLiteral("imagelayer") || type == QStringLiteral("group")) {
            // Kept by name and type alone; the layers inside a group are not read.
            layer.kind = TiledLayer::Kind::Other;
            layer.type = type;
        } else if (type.isEmpty()) {
            // Tiled itself cannot open such a file.
            fail(QStringLiteral("The layer \"%1\" has no \"type\"; Tiled reads layers of the types tilelayer, "
                                "objectgroup, imagelayer and group.").arg(layer.name));
        } else {
            fail(QStringLiteral("The layer \"%1\" is of the type \"%2\", which Tiled does not know.").arg(layer.name, type.left(40)));
        }
        // Added even after a failure; the error that read() returns is what marks the document as
        // unusable.
        m_document.layers << layer;
    }

    void readData(const QJsonObject &json, TiledLayer &layer)
    {
        const QJsonValue data = json.value(QStringLiteral("data"));
        const QString encoding = string(json, "encoding");
        const QString compression = string(json, "compression");
        // The decoder's result is an error or an empty string, and fail() takes either.
        if (encoding == QStringLiteral("base64") && data.isString())
            return fail(DecodeBase64Layer(data.toString(), compression, layer.gids));
        // What is left must be a plain array. The encoding may be missing or "csv", but an array
        // that claims "base64" or names a compression is refused.
        if ((!encoding.isEmpty() && encoding != QStringLiteral("csv")) || !compression.isEmpty() || !data.isArray())
            return fail(QStringLiteral("The layer \"%1\" is stored as \"%2\" with compression \"%3\"; only arrays of "
                                       "tile ids, and base64 with or without zlib or gzip, are read.")
                            .arg(layer.name, encoding, compression));
        const QJsonArray gids = data.toArray();
        // Catches arrays that are too short, which the scan before parsing lets through: 287 ids
        // stop here.
        if (gids.size() != 288)
            return fail(QStringLiteral("The layer \"%1\" holds %2 tiles; a Tessellon map has 288.").arg(layer.name).arg(gids.size()));
        for (const QJsonValue &gid : gids) {
            // Anything but a number becomes -1 and is refused. Unlike firstgid, a cell may use all
            // 32 bits, up to 4294967295, because its top bits can hold flip flags.
            const double value = gid.toDouble(-1);
            if (!(value >= 0 && value <= 0xffffffffu) || value != std::floor(value))
                return fail(QStringLiteral("The layer \"%1\" holds something that is not a tile id.").arg(layer.name));
            layer.gids << quint32(value);
        }
    }

    // Reads the id, the rectangle and the properties; the object's name and type keep their
    // defaults.
    TiledObject readObject(const QJsonObject &json)
    {
        TiledObject object;
        object.id = number(json, "id");
        object.x = decimal(json, "x");
        object.y = decimal(json, "y");
        object.width = decimal(json, "width");
        object.height = decimal(json, "height");
        object.properties = properties(json);
        return object;
    }

    // Filled in place, so the caller's document must outlive the reader.
    TiledDocument &m_document;
    QString m_error;
};

} // namespace

QString ReadTmj(const QByteArray &content, TiledDocument &document, int &line)
{
    return TmjReader(document).read(content, line);
}
