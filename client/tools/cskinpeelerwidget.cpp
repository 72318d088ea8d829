#include "cskinpeelerwidget.h"

#include <QJsonArray>
#include <QJsonObject>

QList<userSkinInfo> CSkinPeelerWidget::parseSkinInfoList(const QJsonValue& data) {
    QList<userSkinInfo> skins;
    if (!data.isArray()) return skins;
    for (const QJsonValue& value : data.toArray()) {
        const QJsonObject item = value.toObject();
        userSkinInfo skin;
        skin.goodsId = item.value("goodsId").toInt(0);
        skin.goodsKey = item.value("goodsKey").toString();
        skin.color1 = item.value("color1").toString();
        skin.goodsName = item.value("goodsName").toString();
        skin.skinUrl = item.value("skinUrl").toString();
        skin.skinMd5 = item.value("skinMd5").toString();
        skins.append(skin);
    }
    return skins;
}
