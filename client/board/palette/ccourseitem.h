#pragma once

#include "cavconvertpanel.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

// One row of the course list: the document's or media file's icon, its name
// (painted by the row, cut with an ellipsis to the name area) and, while a
// media file is still being transcoded, the "转码中" tag.
class CCourseItem : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int courseType READ courseType WRITE setCourseType)
    Q_PROPERTY(QString id READ id WRITE setId)

public:
    // Course types of a row.
    enum Type { Ppt = 0, Pdf = 1, Mp3 = 2, Mp4 = 3, Unknown = 4 };

    explicit CCourseItem(QWidget* parent = nullptr);

    int courseType() const { return m_courseType; }
    void setCourseType(int type) { m_courseType = type; }
    // A document's lesHash, or a media file's id in decimal.
    QString id() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString& name);
    // The name as painted: on one line, cut to the name area.
    QString shownName() const;
    bool isConverting() const { return m_converting; }
    void setConverting(bool converting);

    // Size, looks, the children's places and the icon of the course type.
    void applyLayout();

    QPushButton* iconButton() { return &m_icon; }
    QLabel* nameArea() { return &m_nameArea; }
    CAvConvertPanel* convertTag() { return &m_convert; }

    static QString iconSheet(int courseType);
    // The course type a document's or media file's name ends in.
    static int documentType(const QString& name);
    static int mediaType(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_courseType = Unknown;
    QString m_id;
    QString m_name;
    bool m_converting = false;
    QPushButton m_icon;
    QLabel m_nameArea;
    CAvConvertPanel m_convert;
};
