#pragma once

#include <QWidget>

// Stand-in of the beauty and sticker panel until the media players area
// replaces it: an empty panel the lecturer tile can show.
class CfaceBeauty : public QWidget {
    Q_OBJECT

public:
    explicit CfaceBeauty(QWidget* parent = nullptr);
};
