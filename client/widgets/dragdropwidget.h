#pragma once

#include <QWidget>

// The nearly invisible window over the classroom that receives a dragged
// student head and turns the drop into a stage request. Its owner sizes it to
// the classroom window and shows it only while a head is dragged.
class CDragDropWidget : public QWidget {
    Q_OBJECT

public:
    explicit CDragDropWidget(QWidget* parent = nullptr);
    ~CDragDropWidget() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
