#pragma once

#include <QColor>
#include <QCommonStyle>
#include <QScopedPointer>

class CMaterialTheme;
class CMaterialStylePrivate;

// The process-wide holder of the current material theme. GUI thread only.
class CMaterialStyle : public QCommonStyle {
    Q_OBJECT

public:
    static CMaterialStyle& instance();

    ~CMaterialStyle() override;

    // Makes `theme` current; the style becomes its parent.
    void setTheme(CMaterialTheme* theme);
    CMaterialTheme* theme() const;
    QColor themeColor(const QString& key) const;

private:
    CMaterialStyle();

    QScopedPointer<CMaterialStylePrivate> d_ptr;
    Q_DECLARE_PRIVATE(CMaterialStyle)
};
