#pragma once

#include "records/coursewarerecords.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CCourseItem;
class QScrollArea;
class QVBoxLayout;

// The course list of the board tool bar's resource library button: a popup
// of the lesson's documents and media files (as the session holds them), one
// CCourseItem a row. A click on a row makes its document or media file the
// current one, tells CourseEventChanged and closes the list. The list is
// built at the first showing that finds no rows and kept afterwards.
class CCoursePanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int m_dwCoureWareNum READ courseWareNum WRITE setCourseWareNum)

public:
    explicit CCoursePanel(QWidget* parent = nullptr);
    ~CCoursePanel() override;

    // Hides (removing `filter` from the anchor's event filters when given)
    // or builds the list when it has no rows and shows the panel with its
    // bottom-left corner 10 px above the anchor's top-left corner.
    void showPanel(QWidget* anchor, QWidget* owner, bool show, QObject* filter = nullptr);

    // Courses 0 and 1: the session's first document of that lesHash becomes
    // the current one; otherwise it stays.
    void selectCourseWare(int courseType, const QString& id);
    // Courses 2 and 3: the session's first media file of that id.
    void selectCourseVideo(int courseType, const QString& id);
    // The session's first document of the same lesHash takes its page.
    void updateCourseWarePage(const CourseWareForTeacher& document);
    // Transcoding states of the session's media files: 3 drops a row's tag,
    // -1 hides its row.
    void refreshVideoStatus();

    CourseWareForTeacher& currentCourseWare() { return m_currentCourseWare; }
    CourseWareVideo& currentCourseVideo() { return m_currentCourseVideo; }

    int courseWareNum() const { return m_dwCoureWareNum; }
    void setCourseWareNum(int count) { m_dwCoureWareNum = count; }

    const QList<CCourseItem*>& rows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    static constexpr int kWidth = 235;
    static constexpr int kMaxHeight = 290;

signals:
    void CourseEventChanged(int courseType, QString message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildList();
    // Rows of the session: documents and media files not at status -1.
    static int countRows();
    void fitToRows();
    void logRowPlaces();
    void onDocumentClicked(CCourseItem* row);
    void onMediaClicked(CCourseItem* row);

    CourseWareForTeacher m_currentCourseWare;
    CourseWareVideo m_currentCourseVideo;
    int m_dwCoureWareNum = 0;
    QList<CCourseItem*> m_rows;
    QList<QPointer<CCourseItem>> m_mediaRows;
    QScrollArea* m_scrollArea = nullptr;
    // Owned by the list widget once it holds it, by the panel before.
    QPointer<QVBoxLayout> m_listLayout;
    QPointer<QWidget> m_listWidget;
};
