#pragma once

#include "records/rankrecords.h"

#include <QJsonValue>
#include <QList>

// Stand-in of the skin chooser until the teacher tools area replaces it: only
// the reading of the skin list, which the home window needs before the
// chooser exists.
class CSkinPeelerWidget {
public:
    // The skins of the reply's data array, in array order; no array gives an
    // empty list, a missing goodsId reads 0, a missing text reads empty.
    static QList<userSkinInfo> parseSkinInfoList(const QJsonValue& data);
};
