#pragma once

#include "faceunityparams.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class CStikerBt;
class QHBoxLayout;
class QLabel;
class QMovie;
class QPushButton;
class QVBoxLayout;

// The sticker page of the beauty panel: the recently used row (at most five,
// newest at the left) and the grid of all stickers led by the off button.
// Rebuilt from the beauty library's record each time the panel opens.
class CStikerPanel : public QWidget {
    Q_OBJECT

public:
    explicit CStikerPanel(QWidget* parent = nullptr);
    ~CStikerPanel() override;

    static constexpr int kMaxRecent = 5;

    const QList<QPair<CStikerBt*, QString>>& recentButtons() const { return m_recentButtons; }
    CStikerBt* currentButton() const { return m_currentButton; }
    QPushButton* noneButton() const { return m_noneButton; }
    QLabel* previewLabel() const { return m_previewLabel; }
    QMovie* previewMovie() const { return m_previewMovie; }
    QVBoxLayout* allLayout() const { return m_allLayout; }

private slots:
    void onStickerClicked(const QString& name);
    void onNoneClicked();
    void showPreview(const QString& path);
    void hidePreview();

private:
    void fill();
    CStikerBt* createStickerButton(const FaceUnity::EffectAsset& info);
    void addRecentSticker(CStikerBt* entry, const QString& name);
    void selectSticker(CStikerBt* entry);
    QHBoxLayout* newGridRow();

    QLabel* m_recentLabel = nullptr;
    QLabel* m_allLabel = nullptr;
    QPushButton* m_noneButton = nullptr;
    QHBoxLayout* m_recentRow = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QVBoxLayout* m_allLayout = nullptr;
    QWidget* m_mainWidget = nullptr;
    QList<QPair<CStikerBt*, QString>> m_recentButtons;
    CStikerBt* m_currentButton = nullptr;
    QLabel* m_previewLabel = nullptr;
    QMovie* m_previewMovie = nullptr;
    QString m_currentName;
};
