#pragma once

#include "faceunityparams.h"

#include <QWidget>

class QLabel;

// One sticker of the sticker page: its picture, the check mark of the chosen
// sticker, and the preview requests while the mouse rests on the picture.
class CStikerBt : public QWidget {
    Q_OBJECT

public:
    explicit CStikerBt(QWidget* parent = nullptr);
    ~CStikerBt() override;

    void setAssetInfo(const FaceUnity::EffectAsset& info) { m_info = info; }
    const FaceUnity::EffectAsset& assetInfo() const { return m_info; }
    void updateIcon();
    void showCheckMark();
    void hideCheckMark();

    QLabel* iconLabel() const { return m_iconLabel; }
    bool isCheckMarkShown() const;

signals:
    void sigBtClicked(QString name);
    void sigShowMovie(QString path);
    void sigHideMovie();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_iconLabel = nullptr;
    QLabel* m_checkedLabel = nullptr;
    FaceUnity::EffectAsset m_info;
};
