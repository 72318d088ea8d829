#pragma once

#include "records/quizrecords.h"

#include <QColor>
#include <QProgressBar>
#include <QWidget>

class CElidedLabel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// A rounded two-colour strip; "color_strip" true draws it thick and striped.
class CPkProgressBar : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(QColor m_progressColor READ progressColor WRITE setProgressColor)
    Q_PROPERTY(QColor m_backgroundColor READ backgroundColor WRITE setBackgroundColor)

public:
    explicit CPkProgressBar(QWidget* parent = nullptr);

    QColor progressColor() const { return m_progressColor; }
    void setProgressColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_progressColor;
    QColor m_backgroundColor;
};

// One group of the round ranking.
class CAnswerRankListItem : public QWidget {
    Q_OBJECT

public:
    CAnswerRankListItem(QWidget* parent, bool isSelfGroup);

    void setData(const GroupAnswerRankInfo& info, int row);
    void setRankNo(int rankNo);
    void setGroupName(const QString& name, bool isSelf);
    void setCoinCount(int coins);
    void setProgress(const GroupAnswerRankInfo& info, int row);

    // The progress colour of a row at 1-based position `row`.
    static QColor rowColor(int row);

private:
    void initUI();
    void initStyleSheet();

    QWidget* m_backgroundWidget = nullptr;
    QLabel* m_numLabel = nullptr;
    QLabel* m_numIconLabel = nullptr;
    QLabel* m_coinCountLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    CPkProgressBar* m_progressBar = nullptr;
};

// The dark side panel with the groups' ranking of the last question; closes
// itself after the server's configured time.
class CAnswerRankPanel : public QWidget {
    Q_OBJECT

public:
    explicit CAnswerRankPanel(QWidget* parent = nullptr);

    // Rows the panel builds at most, as many as the class rank list keeps:
    // the groups past them are left out, with one warning.
    static constexpr int kMaxRows = 100;

    void setAnswerRankInfo(const AnswerRankInfo& info);

    // The close time in ms from the server configuration; a value that is not
    // positive gets the default, with a warning.
    static int closeTimeMs();

public slots:
    void onCloseTimerTimeout();

private:
    void initUI();
    void initStyleSheet();
    void onSwitchClicked();

    bool m_isLongList = false;
    QPushButton* m_btSwitch = nullptr;
    QWidget* m_detailWidget = nullptr;
    QWidget* m_rankList = nullptr;
    QHBoxLayout* m_mainLayout = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QTimer* m_closeTimer = nullptr;
};
