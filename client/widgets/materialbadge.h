/*
 * Declares a badge whose setters record text, icon, colours and offset in a private object that
 * paintEvent() reads back.
 */
#pragma once

#include "overlaywidget.h"

#include <QColor>
#include <QIcon>
#include <QPointF>
#include <QScopedPointer>

class CMaterialBadgePrivate;

// A small text or icon mark drawn at an offset from the centre of the widget
// it lies over, in colours of the material theme. No background is painted.
class CMaterialBadge : public COverlayWidget {
    Q_OBJECT
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QPointF relativePosition WRITE setRelativePosition READ relativePosition)
    Q_PROPERTY(int widthHint WRITE setWidthHint READ widthHint)
    Q_PROPERTY(int heightHint WRITE setHeightHint READ heightHint)

public:
    explicit CMaterialBadge(QWidget* parent = nullptr);
    CMaterialBadge(const QIcon& icon, QWidget* parent = nullptr);
    CMaterialBadge(const QString& text, QWidget* parent = nullptr);
    ~CMaterialBadge() override;

    // One switch for both colours; either colour setter turns it off.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setTextColor(const QColor& color);
    QColor textColor() const;
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    // Pixels from the centred place: positive x goes right, positive y down.
    void setRelativePosition(const QPointF& pos);
    void setRelativePosition(qreal x, qreal y);
    QPointF relativePosition() const;
    void setRelativeXPosition(qreal x);
    void setRelativeYPosition(qreal y);

    // Size of the mark in pixels; 0 stands for 14.
    void setWidthHint(int hint);
    int widthHint() const;
    void setHeightHint(int hint);
    int heightHint() const;

    void setIcon(const QIcon& icon);
    QIcon icon() const;
    // Hides QPushButton::setText(), which is not virtual: a call through a QPushButton pointer
    // changes a text the badge does not paint.
    void setText(const QString& text);
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void init();

    // The destructor is defined in the .cpp file because QScopedPointer needs the complete private
    // type to delete it.
    QScopedPointer<CMaterialBadgePrivate> d_ptr;
    Q_DECLARE_PRIVATE(CMaterialBadge)
};
