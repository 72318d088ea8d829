#pragma once

#include "records/studyroomrecords.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QVector>
#include <QWidget>

namespace KtVoCore {
class Request;
class Response;
}  // namespace KtVoCore

class CIconButton;
class CPixmapLabel;
class QCheckBox;
class QGridLayout;
class QLabel;
class QNetworkReply;
class QPushButton;
class QScrollArea;
class QStackedLayout;

// The lesson's micro lectures from the list reply's data: entries with an id
// above 0 and a video URL; anything but an array gives none.
QVector<MicroLecture> parseMicroLectureList(const QJsonValue& data);

// The picture and text shown when the lesson has no micro lectures.
class CEmptyMicroLectureTip : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool isTrans MEMBER m_isTrans)

public:
    explicit CEmptyMicroLectureTip(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text = nullptr;
    bool m_isTrans = false;
};

// One lecture's tile: cover, state mark, duration, check box and title.
class CMicroLectureItem : public QWidget {
    Q_OBJECT

public:
    explicit CMicroLectureItem(QWidget* parent = nullptr);
    ~CMicroLectureItem() override;

    void setMicroLecture(const MicroLecture& lecture);
    MicroLecture microLecture() const { return m_lecture; }
    void setChecked(bool checked);

    QCheckBox* checkBox() const { return m_checkBox; }
    CPixmapLabel* cover() const { return m_cover; }
    QLabel* flagLabel() const { return m_flagLabel; }
    QLabel* durationLabel() const { return m_durationLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }

signals:
    void sigItemChecked(MicroLecture microLecture, bool checked);

public slots:
    void onLoadCoverImage(QNetworkReply* pNetworkReply);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();
    void refresh();
    void loadCoverImage(const QString& url);
    bool isChosen() const;

    CPixmapLabel* m_cover = nullptr;
    QLabel* m_flagLabel = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QLabel* m_titleLabel = nullptr;
    MicroLecture m_lecture;
};

// The tool window in which the teacher picks up to five of the lesson's micro
// lectures for the self-study room. Main thread.
class CMicroLectureSetting : public QWidget {
    Q_OBJECT

public:
    // At most this many lectures are chosen.
    static constexpr int kMaxChosen = 5;

    explicit CMicroLectureSetting(QWidget* parent = nullptr);
    ~CMicroLectureSetting() override;

    void requestMicroLectureList();

    QPushButton* confirmButton() const { return m_confirmButton; }
    QPushButton* backButton() const { return m_backButton; }
    CIconButton* headBackButton() const { return m_headBackButton; }
    CEmptyMicroLectureTip* emptyTip() const { return m_emptyTip; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QStackedLayout* stack() const { return m_stack; }
    QList<CMicroLectureItem*> items() const;
    const QVector<MicroLecture>& chosen() const { return m_chosen; }

public slots:
    void onGetMicroLectureList(const KtVoCore::Request& request, const KtVoCore::Response& response);
    void onItemChecked(MicroLecture microLecture, bool checked);

private:
    void initUI();
    void showMicroLectures(const QVector<MicroLecture>& lectures);
    void clearItems();
    void leave(bool keepChoice, bool dropChoice);
    void refuse(CMicroLectureItem* item, const QString& text, int top);

    QPushButton* m_confirmButton = nullptr;
    QPushButton* m_backButton = nullptr;
    CIconButton* m_headBackButton = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QStackedLayout* m_stack = nullptr;
    CEmptyMicroLectureTip* m_emptyTip = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<QPointer<CMicroLectureItem>> m_items;
    QVector<MicroLecture> m_chosen;
};
