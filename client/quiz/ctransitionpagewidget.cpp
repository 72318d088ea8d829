/*
 * Builds the PK's opening page in a single pass: the constructor lays down black, fits a content
 * rectangle into it, puts the background and both sides on that rectangle and the animation over
 * everything. Later widgets stack above earlier ones, so the creation order is the layer order.
 * Sizes are read from the parent once, and a later resize of the parent is not followed. A timer
 * started last ends the page, independent of whether the animation could be read.
 */
#include "ctransitionpagewidget.h"

#include "ctransitionpageitem.h"
#include "pkvisuals.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QLabel>
#include <QMovie>
#include <QTimer>

namespace {

// The content is designed at 2732 x 1456, its sides at 1366 px wide.
constexpr int kContentDesignWidth = 2732;
constexpr int kContentDesignHeight = 1456;
constexpr int kSideDesignWidth = 1366;
constexpr int kTransitionMs = 2400;

}  // namespace

CTransitionPageWidget::CTransitionPageWidget(const PkShowInfo& shown, QWidget* parent)
    : QWidget(parent) {
    const PkShowInfo info = PkVisuals::checkedInfo(shown, "CTransitionPageWidget");
    setWindowFlags(Qt::FramelessWindowHint);
    setGeometry(0, 0, parent ? parent->width() : 0, parent ? parent->height() : 0);

    auto* black = new QWidget(this);
    black->setGeometry(0, 0, width(), height());
    black->setStyleSheet(QStringLiteral("QWidget{background-color:#000000;}"));

    const PkFitRect fit(black->width(), black->height(), kContentDesignWidth, kContentDesignHeight);
    const QRect contentRect(fit.x, fit.y, fit.width, fit.height);
    auto* content = new QWidget(this);
    content->setGeometry(contentRect);
    auto* background = new QWidget(content);
    background->setGeometry(0, 0, contentRect.width(), contentRect.height());
    background->setStyleSheet(
        QStringLiteral("QWidget{border-image:url(:res1/images1/pk/transitionpage.png);"
                       "background-repeat:no-repeat;}"));

    // These rectangles are on the 1366 px scale, not the 2732 px one used for the fit. In 1 vs 1
    // the sides keep equal outer margins: 100 on the left, and 970 + 296 = 1266, which leaves 100
    // on the right.
    const QRect leftRect =
        scaleRect(info.isGroupPk ? QRect(132, 112, 192, 232) : QRect(100, 136, 296, 282),
                  kSideDesignWidth, contentRect.width());
    const QRect rightRect =
        scaleRect(info.isGroupPk ? QRect(1002, 424, 192, 232) : QRect(970, 348, 296, 282),
                  kSideDesignWidth, contentRect.width());
    auto* left = new CTransitionPageItem(leftRect.width(), leftRect.height(), true, info, content);
    left->move(leftRect.topLeft());
    auto* right =
        new CTransitionPageItem(rightRect.width(), rightRect.height(), false, info, content);
    right->move(rightRect.topLeft());

    auto* movieLabel = new QLabel(this);
    movieLabel->setGeometry(contentRect);
    const QString path =
        CKtVoCore::instance()->getDataPath() + QStringLiteral("/apng/pkmovie.apng");
    m_movie = new QMovie(path, QByteArrayLiteral("apng"), this);
    m_movie->setScaledSize(movieLabel->size());
    movieLabel->setMovie(m_movie);
    // The page ends on time all the same; a missing animation only shows less.
    if (m_movie->isValid())
        m_movie->start();
    else
        qWarning().noquote() << "CTransitionPageWidget: cannot read the animation" << path << ":"
                             << m_movie->lastErrorString();

    // The page is the timer's context, so destroying it earlier cancels the call. deleteLater()
    // only queues the deletion, so the signal still leaves a live object.
    QTimer::singleShot(kTransitionMs, Qt::PreciseTimer, this, [this] {
        deleteLater();
        emit sigMovieTimeout();
    });
}
