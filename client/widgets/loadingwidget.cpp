/*
 * Puts a loading label and a tip label in one column and passes files, sizes and states on to the
 * loading label.
 */
#include "loadingwidget.h"

#include "loadinglabel.h"
#include "statuscolumn.h"

#include <QLabel>

CLoadingWidget::CLoadingWidget(QWidget* parent) : QWidget(parent) {
    m_loadingLabel = new CLoadingLabel(this);
    m_tipLabel = StatusColumn::build(this, m_loadingLabel);
}

CLoadingWidget::~CLoadingWidget() = default;

void CLoadingWidget::setLoadingFile(const QString& path) { m_loadingLabel->setMovieFile(path); }

void CLoadingWidget::setLoadingSize(int width, int height) {
    m_loadingLabel->setFixedSize(width, height);
}

void CLoadingWidget::setTipText(const QString& text) {
    // The old text stays in the hidden label, so tipLabel()->text() does not turn empty.
    if (text.isEmpty()) {
        m_tipLabel->hide();
        return;
    }
    m_tipLabel->setText(text);
    m_tipLabel->show();
}

void CLoadingWidget::updateState(LoadingState state) { m_loadingLabel->onUpdateState(state); }
