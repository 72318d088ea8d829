/*
 * Builds a row of labels and colours them through a dynamic property named volume, which the style
 * sheet's selectors read. setBarCount() has to run before onUpdateVolume() shows anything, and
 * setBarSize() before that.
 */
#include "volumewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVariant>

CVolumeWidget::CVolumeWidget(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint);
}

CVolumeWidget::~CVolumeWidget() { qDeleteAll(m_bars); }

void CVolumeWidget::setBarSize(int width, int height) { m_barSize = QSize(width, height); }

void CVolumeWidget::setBarCount(int count) {
    m_barCount = qMax(0, count);
    qDeleteAll(m_bars);
    m_bars.clear();
    // The layout is kept across calls, since a widget accepts only one; deleted labels drop out of
    // it by themselves.
    auto* row = qobject_cast<QHBoxLayout*>(layout());
    if (!row) {
        row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
    }
    for (int i = 0; i < m_barCount; ++i) {
        auto* bar = new QLabel(this);
        bar->setFixedSize(m_barSize);
        bar->setObjectName(QStringLiteral("volume_label"));
        bar->setProperty("volume", false);
        row->addWidget(bar);
        m_bars << bar;
    }
    setStyleSheet(QStringLiteral(
        "CVolumeWidget{min-width:320px;max-width:320px;min-height:15px;max-height:15px;"
        "background:rgba(255,255,255,1);border:none;}"
        "QLabel#volume_label{background:rgba(246,246,246,1);border-radius:3px;}"
        "CVolumeWidget QLabel#volume_label[volume=false]{background:rgba(246,246,246,1);}"
        "CVolumeWidget QLabel#volume_label[volume=true]{background:rgba(111,178,255,1);}"));
}

void CVolumeWidget::onUpdateVolume(int level) {
    // Integer division rounds down: with 10 bars, level 25 lights none, 26 lights one, 128 lights
    // five and only 255 lights all ten.
    const int lit = level * m_barCount / 255;
    for (int i = 0; i < m_bars.size(); ++i) {
        QLabel* bar = m_bars.at(i);
        bar->setProperty("volume", i < lit);
        // Qt does not re-evaluate property selectors when a property changes, so without this the
        // bar keeps its old colour.
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
    }
}
