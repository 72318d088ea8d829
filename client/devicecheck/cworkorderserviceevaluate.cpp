/*
 * Builds a row of checkable picture buttons whose ids in the button group are the scores
 * themselves. A click stores the id, emits sigServiceEvaluated and then repaints the row through
 * the "state" property that the style sheet selects on. A range set with setScoreRange() gets its
 * buttons only when initButtons() runs next.
 */
#include "cworkorderserviceevaluate.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace {
// The plain rule shows the "no" picture; a matching state rule is more specific and replaces it.
const char kEvaluateStyle[] =
    "QPushButton#score_button{min-width:36px;max-width:36px;max-height:36px;"
    "background:transparent;border:none;border-image:url(:/res/images/evaluate/no.png);}"
    "QPushButton#score_button[state=\"bad\"]{border-image:url(:/res/images/evaluate/bad.png);}"
    "QPushButton#score_button[state=\"poor\"]{border-image:url(:/res/images/evaluate/poor.png);}"
    "QPushButton#score_button[state=\"good\"]{border-image:url(:/res/images/evaluate/good.png);}"
    "QPushButton#score_button[state=\"okay\"]{border-image:url(:/res/images/evaluate/okay.png);}"
    "QPushButton#score_button[state=\"great\"]{border-image:url(:/res/images/evaluate/great.png);}";
}  // namespace

CWorkOrderServiceEvaluate::CWorkOrderServiceEvaluate(QWidget* parent) : QWidget(parent) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(20);
}

void CWorkOrderServiceEvaluate::setScoreRange(int min, int max) {
    m_minScore = min;
    m_maxScore = max;
}

QString CWorkOrderServiceEvaluate::stateName(int score) {
    // 3 is "good" and 4 "okay", as the pictures are named.
    switch (score) {
        case 1:
            return QStringLiteral("bad");
        case 2:
            return QStringLiteral("poor");
        case 3:
            return QStringLiteral("good");
        case 4:
            return QStringLiteral("okay");
        case 5:
            return QStringLiteral("great");
        default:
            return QStringLiteral("no");
    }
}

void CWorkOrderServiceEvaluate::initButtons() {
    // Deleting a button also takes it out of the group, which frees its id for the new row. The
    // trailing stretch has no widget, so its delete acts on null and does nothing.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The group outlives rebuilds, so the two click connections are made once and a click is not
    // reported twice after a second initButtons().
    if (!m_buttonGroup) {
        m_buttonGroup = new QButtonGroup(this);
        m_buttonGroup->setExclusive(true);
        connect(m_buttonGroup, &QButtonGroup::idClicked, this, [this](int id) {
            m_score = id;
            emit sigServiceEvaluated(id);
        });
        // Slots run in connection order, so receivers called directly by sigServiceEvaluated run
        // before the faces change.
        connect(m_buttonGroup, &QButtonGroup::idClicked, this,
                &CWorkOrderServiceEvaluate::updateButtonStates);
    }
    for (int i = m_minScore; i <= m_maxScore; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("score_button"));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setCheckable(true);
        button->setChecked(false);
        button->setProperty("state", QStringLiteral("no"));
        // Qt reads id -1 as a request to pick an id itself, so the range has to stay clear of -1
        // for ids to equal scores.
        m_buttonGroup->addButton(button, i);
        m_layout->addWidget(button);
    }
    m_layout->addStretch();
    setStyleSheet(QLatin1String(kEvaluateStyle));
}

void CWorkOrderServiceEvaluate::updateButtonStates(int score) {
    const QString name = stateName(score);
    for (int i = m_minScore; i <= m_maxScore; ++i) {
        QAbstractButton* button = m_buttonGroup->button(i);
        if (!button) continue;
        // With range 1 to 5 and score 3, buttons 1 to 3 show "good" and 4 and 5 show "no". Score 0
        // leaves the whole row at "no".
        button->setProperty("state", score < i ? QStringLiteral("no") : name);
        // A changed property does not make Qt evaluate the style sheet's selectors again; unpolish
        // and polish force it.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}
