#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// The nearly invisible window over the classroom that receives a dragged
// student head and turns the drop into a stage request, which its owner
// passes to the stage controller. Its owner sizes it to the classroom window
// and shows it only while a head is dragged.
class CDragDropWidget : public QWidget {
    Q_OBJECT

public:
    explicit CDragDropWidget(QWidget* parent = nullptr);
    ~CDragDropWidget() override;

signals:
    // A head dropped on the row of seats (`target` 1x1 at the drop point) or
    // below it, onto the wall (`target` a small panel centred on it); global
    // coordinates.
    void sigHeadDropped(const QString& userId, bool onWall, const QRect& target);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
