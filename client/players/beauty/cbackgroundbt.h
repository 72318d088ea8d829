/*
 * Declares a passive entry: a click only emits sigBtClicked, and the owner decides whether to call
 * setSelected().
 */
#pragma once

#include <QString>
#include <QWidget>

class CBackGroundImage;
class QLabel;

// One entry of the background page: picture, title, and the red frame and
// check mark of the chosen entry.
class CBackGroundBt : public QWidget {
    Q_OBJECT

public:
    explicit CBackGroundBt(QWidget* parent = nullptr);
    ~CBackGroundBt() override;

    // Path and name are only kept to be handed out with the signal; the picture is loaded by
    // setImagePath() alone.
    void setPath(const QString& path) { m_path = path; }
    void setName(const QString& name) { m_name = name; }
    void setImagePath(const QString& path);
    void setTitle(const QString& title);
    void setSelected(bool selected);

    QString path() const { return m_path; }
    QString name() const { return m_name; }
    bool isSelected() const;
    CBackGroundImage* image() const { return m_image; }
    QLabel* titleLabel() const { return m_titleLabel; }

signals:
    // CBackGround also emits this on its none entry to clear a background without a click.
    void sigBtClicked(QString name, QString path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The labels and the picture are children of this widget, so Qt deletes them with it.
    CBackGroundImage* m_image = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_checkedLabel = nullptr;
    QLabel* m_frameLabel = nullptr;
    QString m_name;
    QString m_path;
};
