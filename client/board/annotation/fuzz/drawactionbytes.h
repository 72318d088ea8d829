#pragma once

// Draw actions as bytes for the fuzz target: a small tagged form that
// decodes any bytes into maps of the actions' keys and values of any kind,
// without a length that makes room before the bytes are there (Qt's own
// readers of JSON, CBOR and streams either do or leak on repeated keys).
// The seeds are written with encode().
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstring>

namespace DrawActionBytes {

inline const QStringList& keys() {
    static const QStringList k = {"type", "id",   "page",  "width", "height",   "data", "typedata",
                                  "slider", "x",  "y",     "pos",   "itemid",   "text", "color",
                                  "font",   "penWidth", "x1", "y1", "x2", "y2"};
    return k;
}

// Texts a value may be: the fuzz scene's ids, colour names, a font.
inline const QStringList& texts() {
    static const QStringList t = {"{r}", "{t}", "{l}", "{s}", "{p}", "", "#ff0000", "red",
                                  "no colour", "Sans,12,-1,5,50,0,0,0,0,0", "x", "{n}", "#00ff00",
                                  "#0000ff", "#123456", "hi"};
    return t;
}

enum Tag { Int = 0, Double, Small, Text, Flag, Colour, Font, Point, List, Map, kTags };

class Reader {
public:
    Reader(const char* data, int size) : m_data(data), m_size(size) {}
    bool more() const { return m_at < m_size; }
    quint8 byte() { return m_at < m_size ? quint8(m_data[m_at++]) : 0; }
    double real() {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | byte();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    QVariant value(int depth) {
        switch (byte() % kTags) {
        case Int: return int(qint8(byte())) * 7;
        case Double: return real();
        case Small: return double(byte());
        case Text: return texts().at(byte() % texts().size());
        case Flag: return bool(byte() & 1);
        case Colour: return QColor(byte(), byte(), byte(), byte());
        case Font: {
            QFont font;
            font.setPixelSize(1 + byte() % 40);
            return font;
        }
        case Point: return QPointF(real(), real());
        case List: {
            QVariantList list;
            const int n = depth < 3 ? byte() % 6 : 0;
            for (int i = 0; i < n && more(); ++i) list.append(value(depth + 1));
            return list;
        }
        default: return depth < 3 ? QVariant(map(depth + 1)) : QVariant();
        }
    }
    QVariantMap map(int depth) {
        QVariantMap m;
        const int n = byte() % 10;
        for (int i = 0; i < n && more(); ++i) {
            const QString key = keys().at(byte() % keys().size());
            m.insert(key, value(depth));
        }
        return m;
    }

private:
    const char* m_data;
    int m_size;
    int m_at = 0;
};

// Up to 16 actions from any bytes.
inline QList<QVariantMap> decode(const QByteArray& bytes) {
    Reader r(bytes.constData(), bytes.size());
    QList<QVariantMap> actions;
    while (r.more() && actions.size() < 16) actions.append(r.map(0));
    return actions;
}

// The bytes that decode() reads back as `m` (numbers as doubles, texts
// among texts(), lists and maps as they are).
inline void encodeValue(QByteArray& out, const QVariant& v, int depth);

inline void encodeMap(QByteArray& out, const QVariantMap& m, int depth) {
    out.append(char(m.size()));
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        out.append(char(keys().indexOf(it.key())));
        encodeValue(out, it.value(), depth);
    }
}

inline void encodeValue(QByteArray& out, const QVariant& v, int depth) {
    if (v.userType() == QMetaType::QString) {
        out.append(char(Text)).append(char(texts().indexOf(v.toString())));
    } else if (v.userType() == QMetaType::QVariantList) {
        out.append(char(List)).append(char(v.toList().size()));
        for (const QVariant& e : v.toList()) encodeValue(out, e, depth + 1);
    } else if (v.userType() == QMetaType::QVariantMap) {
        out.append(char(Map));
        encodeMap(out, v.toMap(), depth + 1);
    } else {
        const double d = v.toDouble();
        quint64 bits;
        std::memcpy(&bits, &d, sizeof d);
        out.append(char(Double));
        for (int i = 7; i >= 0; --i) out.append(char((bits >> (8 * i)) & 0xff));
    }
}

inline QByteArray encode(const QList<QVariantMap>& actions) {
    QByteArray out;
    for (const QVariantMap& m : actions) encodeMap(out, m, 0);
    return out;
}

}  // namespace DrawActionBytes
