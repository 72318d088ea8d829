#pragma once

#include "records/ktuserinfo.h"

#include <QMimeData>

// The data of a dragged student head: the student's record. The drag source
// also stores the user id under "StudentHeadDrag", which receivers test for.
class KtMimeData : public QMimeData {
    Q_OBJECT

public:
    KtMimeData();
    ~KtMimeData() override;

    static const char* const kFormat;  // "StudentHeadDrag"

    KtUserInfo m_userInfo;
};
