#include "cguidepagewidget.h"

#include "session/ktvocore.h"
#include "standincalls.h"

#include <QStringList>

namespace {

QString pointsText(const QVector<QPoint>& points) {
    QStringList out;
    for (const QPoint& p : points) out << StandinCalls::text(p);
    return StandinCalls::text(out);
}

}  // namespace

CGuidePageWidget::CGuidePageWidget(const QVector<QPoint>& points, QWidget* parent)
    : QWidget(parent), m_points(points) {
    StandinCalls::stub("CGuidePageWidget", "CGuidePageWidget", pointsText(points), parent);
    if (parent) resize(parent->size());
}

void CGuidePageWidget::finishGuide() {
    StandinCalls::stub("CGuidePageWidget", "finishGuide");
    CKtVoCore::instance()->setShowGuidePage(false);
}

void CGuidePageWidget::setVisible(bool visible) {
    if (!StandinCalls::keepHidden("CGuidePageWidget", visible)) QWidget::setVisible(visible);
}
