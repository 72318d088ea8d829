#include "palettemessage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace PaletteMessage {

const Kind kShapeKinds[5] = {
    {"圆", 0xE634, 40, "ellipse"},
    {"方形", 0xE639, 55, "rectangle"},
    {"三角形", 0xE63E, 70, "triangle"},
    {"圆心圆", 0xE622, 70, "circle_edit"},
    {"焦点椭圆", 0xE637, 85, "ellipse_edit"},
};

const Kind kLineKinds[3] = {
    {"直线", 0xE635, 55, "line_edit"},
    {"箭头", 0xE636, 55, "linearrow_edit"},
    {"虚线", 0xE644, 55, "linedash_edit"},
};

const Width kShapeWidths[3] = {{8, 4, nullptr}, {5, 2, nullptr}, {3, 1, nullptr}};

// The tracking ids follow the widths, not the order of the dots.
const Width kPenWidths[5] = {{8, 6, "zbj_jj_hbzh5"},
                             {6, 4, "zbj_jj_hbzh3"},
                             {5, 3, "zbj_jj_hbzh4"},
                             {4, 2, "zbj_jj_hbzh2"},
                             {2, 1, "zbj_jj_hbzh1"}};

const Width kPolygonWidths[4] = {{8, 6, nullptr}, {6, 4, nullptr}, {4, 2, nullptr}, {2, 1, nullptr}};

const Width kTextSizes[4] = {
    {20, 38, "zbj_jj_wzzh4"}, {16, 28, "zbj_jj_wzzh2"}, {14, 21, "zbj_jj_wzzh3"}, {12, 14, "zbj_jj_wzzh1"}};

QString text(const QVariantMap& keys, Form form) {
    const QJsonDocument document(QJsonObject::fromVariantMap(keys));
    return QString::fromUtf8(
        document.toJson(form == Form::Compact ? QJsonDocument::Compact : QJsonDocument::Indented));
}

}  // namespace PaletteMessage
