/*
 * Shows one tutor as a mark above a name. The status text drives the mark: setTutorInfo() and
 * setStatus() store it and pass the matching state to setLoadingState(), which forwards it to the
 * loading label. The form later reads the stored status, not the mark, to see who has accepted.
 */
#include "cswitchtotutoritem.h"

#include "elidedlabel.h"
#include "loadingexlabel.h"

#include <QVBoxLayout>

namespace {

const char kItemSwitched[] = "SWITCHED";

const char kItemQss[] =
    "CSwitchToTutorItem{background:transparent;border:none;}"
    "QLabel#loading_label{min-width:24px;max-width:24px;min-height:24px;max-height:24px;"
    "border:none;background:transparent;}"
    "QLabel#name_label{min-height:24px;max-height:24px;background:transparent;border:none;"
    "font-size:14px;font-family:\"Microsoft YaHei\";font-weight:400;"
    "color:rgba(255,255,255,1);line-height:24px;}";

}  // namespace

CSwitchToTutorItem::CSwitchToTutorItem(QWidget* parent) : QWidget(parent) {
    setFixedSize(80, 70);
    // Lets the style sheet paint this subclass's background without a paintEvent() override.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kItemQss));

    m_loadingLabel = new CLoadingExLabel(this);
    m_loadingLabel->setObjectName(QStringLiteral("loading_label"));
    m_loadingLabel->setMovieFile(QStringLiteral(":/res/images/uifeatrue/loading.gif"));
    // The failed state shows nothing.
    m_loadingLabel->setResultImages(QStringLiteral(":/res/images/uifeatrue/right.png"), QString());
    m_loadingLabel->setScaledContents(true);

    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("name_label"));
    m_nameLabel->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_loadingLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    // Across the whole item, its text centred: sized to its text, the label
    // would always be shortened by its elide margin.
    layout->addWidget(m_nameLabel);

    // A new item shows loading before any status arrives, while status() is still empty.
    setLoadingState(static_cast<int>(LoadingState::Loading));
}

CSwitchToTutorItem::~CSwitchToTutorItem() = default;

void CSwitchToTutorItem::setTutorInfo(const QString& tutorId, const QString& name,
                                      const QString& status) {
    m_tutorId = tutorId;
    m_tutorName = name;
    setStatus(status);
    m_nameLabel->setText(name);
}

void CSwitchToTutorItem::setStatus(const QString& status) {
    // The raw text is kept even when it is unknown, so "switched" in lower case is stored yet
    // shows loading.
    m_status = status;
    // Only the server's exact word counts as accepted.
    setLoadingState(static_cast<int>(
        status == QLatin1String(kItemSwitched) ? LoadingState::Succeeded : LoadingState::Loading));
}

// Changes the mark alone: m_status stays as it was, so a call from outside does not alter what
// isAllSwitched() finds.
void CSwitchToTutorItem::setLoadingState(int state) {
    if (!m_loadingLabel) return;
    m_loadingState = state;
    m_loadingLabel->onUpdateState(static_cast<LoadingState>(state));
}
