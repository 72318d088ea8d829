#pragma once

#include "records/rankrecords.h"
#include "tipswidget.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// One receiver of a red packet's history page: name (elided to its 90 px,
// with a best-luck mark after it and "手气最佳" on hovering the mark), grab
// time and coins.
class CRedPacketsResultItem : public QWidget {
    Q_OBJECT

public:
    explicit CRedPacketsResultItem(QWidget* parent = nullptr);
    ~CRedPacketsResultItem() override;

    void setResult(const RedPacketResults& result);
    void showBestLuckTip(bool show);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* coinLabel() const { return m_coinLabel; }
    // Null until a best-luck receiver needed it.
    QLabel* bestLuckMark() const { return m_bestLuckMark; }
    CTipsWidget* bestLuckTip() const { return m_bestLuckTip; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_nameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_coinLabel = nullptr;
    QLabel* m_bestLuckMark = nullptr;
    QPointer<CTipsWidget> m_bestLuckTip;
};
