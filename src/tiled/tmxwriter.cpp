/*
 * Turns a TiledDocument into the bytes of a TMX map. WriteTmx lends a byte array to a TmxWriter,
 * whose write() opens the map element and hands properties, tilesets and layers to one helper
 * each; a helper closes the elements it opened. Attributes go to the element started last and only
 * before it gets content, so each helper writes them ahead of any child.
 */
#include "tmxformat.h"

#include "layerdata.h"

#include <QXmlStreamWriter>

namespace {

// Tiled writes one-space indents; so do we, so that a map looks the same
// before and after Tiled saved it.
class TmxWriter
{
public:
    explicit TmxWriter(QByteArray &out) : m_xml(&out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
    }

    void write(const TiledDocument &document)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("map"));
        attribute("version", QStringLiteral("1.8"));
        attribute("orientation", document.orientation);
        attribute("renderorder", QStringLiteral("right-down"));
        attribute("width", document.width);
        attribute("height", document.height);
        attribute("tilewidth", document.tileWidth);
        attribute("tileheight", document.tileHeight);
        attribute("infinite", document.infinite ? 1 : 0);
        // Three layers give 4, a free id as long as the layer ids run from 1 without gaps.
        attribute("nextlayerid", int(document.layers.size()) + 1);
        attribute("nextobjectid", NextObjectId(document));
        // Needed before the layer loop below, since layer() repeats the map's size on each tile
        // layer.
        m_width = document.width;
        m_height = document.height;
        properties(document.properties);
        for (const TiledTileset &tileset : document.tilesets)
            this->tileset(tileset);
        for (const TiledLayer &layer : document.layers)
            this->layer(layer);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    void attribute(const char *name, const QString &value) { m_xml.writeAttribute(QLatin1String(name), value); }
    // Integers convert to double and come here too; 32 is written as 32, with no decimal point.
    void attribute(const char *name, double value) { attribute(name, QString::number(value)); }

    void properties(const TiledProperties &properties)
    {
        if (properties.isEmpty())
            return;
        m_xml.writeStartElement(QStringLiteral("properties"));
        for (const TiledProperty &property : properties) {
            // An empty element still takes the attributes that follow and closes itself, so the
            // end call after the loop closes the properties element.
            m_xml.writeEmptyElement(QStringLiteral("property"));
            attribute("name", property.name);
            // TMX reads a property without a type as a string.
            if (property.type != QStringLiteral("string"))
                attribute("type", property.type);
            attribute("value", property.value);
        }
        m_xml.writeEndElement();
    }

    void tileset(const TiledTileset &tileset)
    {
        m_xml.writeStartElement(QStringLiteral("tileset"));
        attribute("firstgid", tileset.firstGid);
        attribute("name", tileset.name);
        attribute("tilewidth", tileset.tileWidth);
        attribute("tileheight", tileset.tileHeight);
        attribute("tilecount", tileset.tileCount);
        attribute("columns", tileset.columns);
        m_xml.writeEmptyElement(QStringLiteral("image"));
        attribute("source", tileset.image);
        attribute("width", tileset.imageWidth);
        attribute("height", tileset.imageHeight);
        // Closes the tileset; the image, an empty element, needs no end call.
        m_xml.writeEndElement();
    }

    void layer(const TiledLayer &layer)
    {
        // Any kind other than Tiles becomes an object group.
        const bool tiles = layer.kind == TiledLayer::Kind::Tiles;
        m_xml.writeStartElement(tiles ? QStringLiteral("layer") : QStringLiteral("objectgroup"));
        attribute("id", layer.id);
        attribute("name", layer.name);
        if (tiles) {
            attribute("width", m_width);
            attribute("height", m_height);
        }
        // A layer without this attribute counts as visible, so only hidden ones carry it.
        if (!layer.visible)
            attribute("visible", 0);
        if (tiles) {
            m_xml.writeStartElement(QStringLiteral("data"));
            attribute("encoding", QStringLiteral("csv"));
            m_xml.writeCharacters(EncodeCsvLayer(layer.gids));
            m_xml.writeEndElement();
        }
        for (const TiledObject &object : layer.objects)
            this->object(object);
        m_xml.writeEndElement();
    }

    void object(const TiledObject &object)
    {
        m_xml.writeStartElement(QStringLiteral("object"));
        attribute("id", object.id);
        if (!object.name.isEmpty())
            attribute("name", object.name);
        if (!object.type.isEmpty())
            attribute("type", object.type);
        attribute("x", object.x);
        attribute("y", object.y);
        attribute("width", object.width);
        attribute("height", object.height);
        properties(object.properties);
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
    int m_width = 0;
    int m_height = 0;
};

} // namespace

QByteArray WriteTmx(const TiledDocument &document)
{
    QByteArray out;
    // The writer is a temporary that ends with this statement, while the array it points to lives
    // on to be returned.
    TmxWriter(out).write(document);
    return out;
}
