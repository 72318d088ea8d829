/*
 * Keeps the current theme in one process-wide style object and answers colour lookups from it.
 */
#include "materialstyle.h"

#include "materialtheme.h"

#include <QDebug>
#include <QPointer>

class CMaterialStylePrivate {
public:
    explicit CMaterialStylePrivate(CMaterialStyle* q) : q_ptr(q) {}
    CMaterialStyle* const q_ptr;
    // Turns null by itself when the theme is deleted elsewhere; themeColor() then warns and
    // returns an invalid colour.
    QPointer<CMaterialTheme> theme;
};

CMaterialStyle& CMaterialStyle::instance() {
    static CMaterialStyle style;
    return style;
}

CMaterialStyle::CMaterialStyle() : d_ptr(new CMaterialStylePrivate(this)) {
    // A default theme from the start lets themeColor() answer before anyone calls setTheme().
    setTheme(new CMaterialTheme);
}

CMaterialStyle::~CMaterialStyle() = default;

void CMaterialStyle::setTheme(CMaterialTheme* theme) {
    Q_D(CMaterialStyle);
    d->theme = theme;
    if (theme) theme->setParent(this);
}

CMaterialTheme* CMaterialStyle::theme() const {
    Q_D(const CMaterialStyle);
    return d->theme;
}

QColor CMaterialStyle::themeColor(const QString& key) const {
    Q_D(const CMaterialStyle);
    if (!d->theme) {
        qWarning() << "no material theme set; no colour for" << key;
        return QColor();
    }
    return d->theme->getColor(key);
}
