#pragma once

#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

class CLabelHead;
class QLabel;

// The 50 x 50 round head of a student: the head picture (or an offline or
// robot picture) on a dark disc in a light ring, with an optional frame
// picture over it. Main thread only.
class CStudentHeadWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStudentHeadWidget(QWidget* parent = nullptr);
    ~CStudentHeadWidget() override;

    void setHead(const QString& url, bool online, bool robot);
    void setFrameUrl(const QString& url);
    void setSelf(bool self);

    CLabelHead* headLabel() const { return m_headLabel; }
    CLabelHead* frameLabel() const { return m_frameLabel; }
    QSharedPointer<QPixmap> headPixmap() const;
    QString frameUrl() const { return m_frameUrl; }
    bool isSelf() const { return m_self; }

private:
    void refreshFrame();
    // Shows a local picture; the empty request first, so that an earlier
    // download can no longer replace it.
    static void showLocal(CLabelHead* label, const QString& path);

    QLabel* m_ringLabel = nullptr;
    QLabel* m_backLabel = nullptr;
    CLabelHead* m_headLabel = nullptr;
    CLabelHead* m_frameLabel = nullptr;
    QString m_frameUrl;
    bool m_self = false;
};
