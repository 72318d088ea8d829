/*
 * Stacks the caller's widget and a new tip label in the vertical middle of the host, which becomes
 * the parent of both.
 */
#include "statuscolumn.h"

#include <QLabel>
#include <QVBoxLayout>

namespace StatusColumn {

QLabel* build(QWidget* host, QWidget* top) {
    auto* tip = new QLabel(host);
    tip->setObjectName(QStringLiteral("tipLabel"));
    tip->setWordWrap(true);
    tip->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    // Shares the spare height equally with the stretch after the tip.
    layout->addStretch();
    layout->addWidget(top, 0, Qt::AlignHCenter);
    layout->addWidget(tip, 0, Qt::AlignHCenter);
    layout->addStretch();
    return tip;
}

}  // namespace StatusColumn
