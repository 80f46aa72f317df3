#include "tmxformat.h"

#include "layerdata.h"
#include "mapconversion.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <optional>

namespace {

// Reads the elements a Tessellon map can have and skips the rest; the first
// problem stops the reading and is kept with the line it was found on.
constexpr int DeepestNesting = 64;

class TmxReader
{
public:
    // The reader takes the content through a device, which it decodes a
    // block at a time: given the bytes themselves, it would decode them all
    // at once into a copy twice their size.
    TmxReader(const QByteArray &content, TiledDocument &document) : m_document(document)
    {
        m_content.setData(content);
        m_content.open(QIODevice::ReadOnly);
        m_xml.setDevice(&m_content);
    }

    QString read(int &line)
    {
        if (startRoot(QStringLiteral("map"), QStringLiteral("This is not a TMX map: it does not start with a <map> element.")))
            readMap();
        finish(line);
        return m_error;
    }

    // A tileset file (.tsx) of its own: the <tileset> element alone.
    QString readTilesetFile(TiledTileset &tileset, int &line)
    {
        if (startRoot(QStringLiteral("tileset"),
                      QStringLiteral("This is not a Tiled tileset: it does not start with a <tileset> element.")))
            readTilesetContent(tileset);
        finish(line);
        return m_error;
    }

private:
    bool ok() const { return m_error.isEmpty() && !m_xml.hasError(); }

    void fail(const QString &error)
    {
        if (m_error.isEmpty())
            m_error = error;
    }

    // Reads up to the root element, which must be root. A document type
    // declaration is refused: Tiled writes none, and its entities would
    // change texts behind the user's back (an external one is not read but
    // silently dropped).
    bool startRoot(const QString &root, const QString &notRoot)
    {
        while (ok()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("The file has a document type declaration (<!DOCTYPE ...>), which Tiled never "
                                    "writes; its entities are not read, so the file is refused."));
                break;
            case QXmlStreamReader::StartElement:
                if (m_xml.name() == root)
                    return true;
                fail(notRoot);
                break;
            case QXmlStreamReader::EndDocument:
                fail(notRoot);
                break;
            default:
                break;
            }
        }
        return false;
    }

    // Reads on to the end, where Qt refuses anything after the root element
    // but comments and blanks: it would be lost without a word.
    void finish(int &line)
    {
        while (ok() && !m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError() && m_error.isEmpty())
            m_error = m_xml.errorString();
        line = int(m_xml.lineNumber());
    }

    // Skips the rest of the current element and returns its own text. Qt's
    // skipping keeps every open element on a stack, so a file of unclosed
    // elements would take gigabytes before it ends; a Tiled map nests a few
    // levels, so deeper nesting is refused.
    QString skip()
    {
        QString ownText;
        for (int depth = 1; ok() && depth > 0;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++depth > DeepestNesting)
                    fail(QStringLiteral("The elements are nested more than %1 deep.").arg(DeepestNesting));
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                if (depth == 1)
                    ownText += m_xml.text();
                break;
            default:
                break;
            }
        }
        return ownText;
    }

    QStringView text(const char *name) const { return m_xml.attributes().value(QLatin1String(name)); }

    // A whole-number attribute; missing gives fallback.
    int number(const char *name, int fallback = 0)
    {
        const QStringView value = text(name);
        if (value.isNull())
            return fallback;
        bool ok = false;
        const int result = value.toInt(&ok);
        if (!ok)
            fail(QStringLiteral("The attribute %1=\"%2\" of <%3> is not a whole number.")
                     .arg(QLatin1String(name), value.left(20), m_xml.name()));
        return result;
    }

    double decimal(const char *name)
    {
        const QStringView value = text(name);
        bool ok = value.isNull();
        const double result = ok ? 0 : value.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("The attribute %1=\"%2\" of <%3> is not a number.")
                     .arg(QLatin1String(name), value.left(20), m_xml.name()));
        return result;
    }

    void readMap()
    {
        m_document.orientation = text("orientation").toString();
        m_document.width = number("width");
        m_document.height = number("height");
        m_document.tileWidth = number("tilewidth");
        m_document.tileHeight = number("tileheight");
        m_document.infinite = number("infinite") != 0;
        if (ok())
            fail(CheckMapGeometry(m_document));
        while (ok() && m_xml.readNextStartElement()) {
            const QStringView name = m_xml.name();
            if (name == QStringLiteral("properties"))
                readProperties(m_document.properties);
            else if (name == QStringLiteral("tileset"))
                readTileset();
            else if (name == QStringLiteral("layer"))
                readTileLayer();
            else if (name == QStringLiteral("objectgroup"))
                readObjectGroup();
            else if (name == QStringLiteral("imagelayer") || name == QStringLiteral("group"))
                readOtherLayer();
            else
                skip();
        }
    }

    void readProperties(TiledProperties &properties)
    {
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() != QStringLiteral("property")) {
                skip();
                continue;
            }
            TiledProperty property{text("name").toString(), text("type").toString(), text("value").toString(), {}};
            // Tiled keeps a text with line breaks as the element's content.
            const bool inAttribute = !text("value").isNull();
            const QString content = skip();
            if (!inAttribute)
                property.value = content;
            properties << property;
        }
    }

    void readTileset()
    {
        TiledTileset tileset;
        const qint64 firstGid = text("firstgid").toLongLong();
        if (firstGid < 1 || firstGid > 0x0fffffff)
            fail(QStringLiteral("The tileset's firstgid=\"%1\" is not a tile id.").arg(text("firstgid").left(20)));
        tileset.firstGid = quint32(firstGid);
        tileset.source = text("source").toString();
        readTilesetContent(tileset);
        m_document.tilesets << tileset;
    }

    // The attributes and the picture of a tileset, in a map or in a file.
    void readTilesetContent(TiledTileset &tileset)
    {
        tileset.name = text("name").toString();
        tileset.tileWidth = number("tilewidth");
        tileset.tileHeight = number("tileheight");
        tileset.tileCount = number("tilecount");
        tileset.columns = number("columns");
        tileset.margin = number("margin");
        tileset.spacing = number("spacing");
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QStringLiteral("image")) {
                tileset.image = text("source").toString();
                tileset.imageWidth = number("width");
                tileset.imageHeight = number("height");
            }
            skip();
        }
    }

    void readTileLayer()
    {
        TiledLayer layer;
        layer.name = text("name").toString();
        layer.id = number("id");
        layer.visible = number("visible", 1) != 0;
        if (ok())
            fail(CheckLayerSize(layer.name, number("width"), number("height")));
        bool hasData = false;
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QStringLiteral("data")) {
                readData(layer);
                hasData = true;
            } else {
                skip();
            }
        }
        if (ok() && !hasData)
            fail(QStringLiteral("The layer \"%1\" has no <data>.").arg(layer.name));
        m_document.layers << layer;
    }

    void readData(TiledLayer &layer)
    {
        const QString encoding = text("encoding").toString();
        const QString compression = text("compression").toString();
        if (encoding.isEmpty() && compression.isEmpty())
            return readTileElements(layer);
        if (encoding != QStringLiteral("base64") && (encoding != QStringLiteral("csv") || !compression.isEmpty()))
            return fail(QStringLiteral("The layer \"%1\" is stored as \"%2\" with compression \"%3\"; only csv, and "
                                       "base64 with or without zlib or gzip, are read.").arg(layer.name, encoding, compression));
        LayerDecoder decoder(encoding, compression);
        readDataText(decoder);
        if (ok())
            fail(decoder.finish(layer.gids));
    }

    // Hands the text of <data> to decoder as the reader meets it, without a
    // copy of the whole, and stops where the decoder refuses it.
    void readDataText(LayerDecoder &decoder)
    {
        while (ok()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
                if (!decoder.add(m_xml.text()))
                    return;
                break;
            case QXmlStreamReader::StartElement:
                fail(QStringLiteral("The layer data holds the element <%1>; it holds text only.").arg(m_xml.name()));
                break;
            case QXmlStreamReader::EndElement:
                return;
            default:
                break;
            }
        }
    }

    // The oldest form: one <tile gid="..."/> per cell.
    void readTileElements(TiledLayer &layer)
    {
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QStringLiteral("tile")) {
                if (layer.gids.size() == 288)
                    fail(QStringLiteral("The layer \"%1\" holds more than 288 tiles.").arg(layer.name));
                bool valid = true;
                const QStringView gid = text("gid");
                layer.gids << (gid.isNull() ? 0 : gid.toUInt(&valid));
                if (!valid)
                    fail(QStringLiteral("The tile gid=\"%1\" is not a tile id.").arg(gid.left(20)));
            }
            skip();
        }
    }

    void readObjectGroup()
    {
        TiledLayer layer;
        layer.kind = TiledLayer::Kind::Objects;
        layer.name = text("name").toString();
        layer.id = number("id");
        layer.visible = number("visible", 1) != 0;
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QStringLiteral("object"))
                readObject(layer);
            else
                skip();
        }
        m_document.layers << layer;
    }

    void readObject(TiledLayer &layer)
    {
        TiledObject object;
        object.id = number("id");
        object.x = decimal("x");
        object.y = decimal("y");
        object.width = decimal("width");
        object.height = decimal("height");
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QStringLiteral("properties"))
                readProperties(object.properties);
            else
                skip();
        }
        layer.objects << object;
    }

    void readOtherLayer()
    {
        TiledLayer layer;
        layer.kind = TiledLayer::Kind::Other;
        layer.type = m_xml.name().toString();
        layer.name = text("name").toString();
        m_document.layers << layer;
        skip();
    }

    QBuffer m_content;
    QXmlStreamReader m_xml;
    TiledDocument &m_document;
    QString m_error;
};

} // namespace

QString ReadTmx(const QByteArray &content, TiledDocument &document, int &line)
{
    return TmxReader(content, document).read(line);
}

QString ReadTsx(const QByteArray &content, TiledTileset &tileset, int &line)
{
    TiledDocument unused;
    return TmxReader(content, unused).readTilesetFile(tileset, line);
}
