// The board tool bar's course types and pages: the three course buttons, the
// arrows, the page input and its keys, the course list's choices, the
// document tabs, and what signalling and the courseware page report. Every
// page is written into the session before a course message goes or
// signalling is asked to switch, as both read it from there.
#include "cpalettewidget.h"

#include "ccourseitem.h"
#include "ccoursepanel.h"
#include "core/csocketcontrol.h"
#include "cstudyroommanager.h"
#include "ctoolpanel.h"
#include "log/logexcerpt.h"
#include "palettemessage.h"
#include "paletterules.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "voclientshell.h"

#include <QDateTime>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

using PaletteRules::DocumentName;
using PaletteRules::kDraftPages;

// Goes with every event this code reports, through track and trackPageInput alike.
const char kKind[] = "0090";

// Hands out the session's own course record, not a copy: a page or type written through it is at
// once what the rest of the program reads from CKtVoCore.
CourseWareInfo& ware() {
    return CKtVoCore::instance()->m_courseWareInfo;
}

// A course body in a log line: short and without a token.
QString logged(const QString& body) {
    // Whole bodies can be long, so the excerpt is capped at 400. The identifiers and typed text
    // logged further down use smaller caps of 64, 32 and 8.
    return KtVoCore::logExcerpt(body, 400);
}

}  // namespace

// Meant to run once per widget: a second call would connect everything twice, and one click would
// then act two times. OrxCourseTypeChanged is wired to the widget's own slot, so emitting it in
// setOrxCourseType builds and sends the course message before the emit returns.
void CPaletteWidget::connectCourseControls() {
    connect(m_orxButton, &QPushButton::clicked, this, &CPaletteWidget::onOrxButtonClicked);
    connect(m_pptButton, &QPushButton::clicked, this, &CPaletteWidget::onDocumentButtonClicked);
    connect(m_draftButton, &QPushButton::clicked, this, &CPaletteWidget::onDraftButtonClicked);
    connect(this, &CPaletteWidget::OrxCourseTypeChanged, this,
            &CPaletteWidget::OnOrxCourseTypeChanged);
    // The arrows turn pages as the Left and Right keys do, throttle included.
    connect(m_lastPageButton, &QPushButton::clicked, this, [this] {
        // The event can live on the stack because handlePageKey uses it before returning and keeps
        // no pointer to it.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        handlePageKey(&key);
    });
    connect(m_nextPageButton, &QPushButton::clicked, this, [this] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        handlePageKey(&key);
    });
    // The button is hidden before the restyle, as updateCourseTypeButtons picks the rounded
    // corners from the buttons that are not hidden. The show case below has the same order.
    connect(this, &CPaletteWidget::sigHidePptBtn, this, [this] {
        m_pptButton->hide();
        updateCourseTypeButtons();
    });
    connect(this, &CPaletteWidget::sigShowPptBtn, this, [this] {
        m_pptButton->show();
        updateCourseTypeButtons();
    });
}

// ---- Looks ---------------------------------------------------------------

QString CPaletteWidget::arrowSheet(bool enabled) {
    return enabled ? QStringLiteral(
                         "QPushButton{background:transparent;border:0px;color:rgb(224,224,224);"
                         "font-size:14px;font-weight:500;}")
                   : QStringLiteral(
                         "QPushButton{background:transparent;border:0px;color:rgb(133,135,139);"
                         "font-size:14px;font-weight:500;}");
}

// Changes only the look and the remembered flag. The button itself stays clickable, so
// OnLastPageClicked checks the page limit again and does not rely on this state.
void CPaletteWidget::setPreviousLook(bool enabled) {
    m_previousEnabled = enabled;
    m_lastPageButton->setStyleSheet(arrowSheet(enabled));
    m_lastPageButton->setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

// The counterpart for the right arrow; here too the limit is enforced in OnNextPageClicked, not by
// disabling the button.
void CPaletteWidget::setNextLook(bool enabled) {
    m_nextEnabled = enabled;
    m_nextPageButton->setStyleSheet(arrowSheet(enabled));
    m_nextPageButton->setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

void CPaletteWidget::setArrowLooks(bool previousEnabled, bool nextEnabled) {
    setPreviousLook(previousEnabled);
    setNextLook(nextEnabled);
}

// Enabled state, focus policy and style change together, so an input that takes no typing also
// cannot get the focus and looks like a plain label. ChangePageNum turns it off for the draft
// board, whose pages are turned with the arrows.
void CPaletteWidget::setPageInputEnabled(bool enabled) {
    m_pageInput->setEnabled(enabled);
    m_pageInput->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    m_pageInput->setStyleSheet(
        enabled ? QStringLiteral("QLineEdit{background:rgb(35,35,35);border:0px;border-radius:4px;"
                                 "color:rgb(215,215,215);font-family:\"Microsoft YaHei\";"
                                 "font-size:14px;font-weight:500;}")
                : QStringLiteral("QLineEdit{background:transparent;border:0px;"
                                 "color:rgb(215,215,215);font-family:\"Microsoft YaHei\";"
                                 "font-size:14px;font-weight:500;}"));
}

// One segmented control: the active course white on grey, the outer
// corners of the first and last visible buttons rounded.
void CPaletteWidget::updateCourseTypeButtons() {
    // The order of this list is the left to right order on the bar; the corner rounding below
    // depends on it.
    const QList<QPair<QPushButton*, int>> buttons{
        {m_orxButton, OrxCourse}, {m_pptButton, DocumentCourse}, {m_draftButton, DraftCourse}};
    QList<QPair<QPushButton*, int>> shown;
    // isHidden is true only for a button hidden on purpose. isVisible would also be false for all
    // three while the bar or its window is not yet shown, and no button would get its style.
    for (const auto& b : buttons)
        if (!b.first->isHidden()) shown << b;
    for (int i = 0; i < shown.size(); ++i) {
        QPushButton* button = shown.at(i).first;
        // Read from the member, so m_orxCourseType has to be set before this method is called, or
        // the old course stays highlighted.
        const bool active = shown.at(i).second == m_orxCourseType;
        // Example: with the orx button hidden, the document button is at index 0 and gets left 4,
        // right 0, and the draft button gets left 0, right 4. If the document button is the only
        // one left, it gets 4 on both sides.
        const int left = i == 0 ? 4 : 0;
        const int right = button == m_draftButton || i == shown.size() - 1 ? 4 : 0;
        // The colours fill %1 and %2 in one call; each later arg then replaces every occurrence of
        // the lowest marker left, so one number serves both the top and the bottom corner of a
        // side.
        button->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;color:%2;font-family:\"Microsoft YaHei\";"
                           "font-size:12px;border:0px;border-top-left-radius:%3px;"
                           "border-bottom-left-radius:%3px;border-top-right-radius:%4px;"
                           "border-bottom-right-radius:%4px;}")
                .arg(active ? QStringLiteral("rgb(92,92,92)") : QStringLiteral("rgb(25,25,25)"),
                     active ? QStringLiteral("white") : QStringLiteral("rgba(255,255,255,0.5)"))
                .arg(left)
                .arg(right));
    }
}

// ---- Pages of the course on show -------------------------------------------

int CPaletteWidget::orxPages() const {
    // The page count that limits orx paging, taken from the session and never below 1, so a count
    // of 0 gives "/ 1". It is separate from m_orxPageTotal, which goes into the message body.
    return qMax(1, ware().orxInfo.pageNo);
}

// Picks the document the page controls act on: a tutor has one fixed document before the lesson
// and one after it, and in other cases the course panel's current one counts. The result points
// into shared state, so changing its page changes the real record. It is null only when the panel
// would be needed and there is none, and callers must check for that.
CourseWareForTeacher* CPaletteWidget::currentDocument() {
    CKtVoCore* core = CKtVoCore::instance();
    CourseWareForTeacher* document = nullptr;
    const QString& progress = core->m_courseInfo.progress;
    if (core->isSelfTutor() && progress == QLatin1String("PRE_LESSON"))
        document = &ware().beforeClassDoc;
    else if (core->isSelfTutor() && progress == QLatin1String("AFTER_LESSON"))
        document = &ware().afterClassDoc;
    else if (m_coursePanel)
        document = &m_coursePanel->currentCourseWare();
    // A page count from the service below 1 counts as one page.
    if (document && document->pageTotal < 1) {
        qWarning().noquote() << "CPaletteWidget: the course service gives document"
                             << KtVoCore::logExcerpt(document->lesHash, 64) << "a page total of"
                             << document->pageTotal << "; counted as 1";
        // The repaired count is written back, so later comparisons agree with the label, and the
        // warning does not come again until the record gets a new bad value.
        document->pageTotal = 1;
    }
    return document;
}

// The page shown for the active course type, or 0 when there is no course or no document. The
// const_cast is needed because currentDocument may repair the page total and so cannot be const.
int CPaletteWidget::currentPage() const {
    auto* self = const_cast<CPaletteWidget*>(this);
    switch (m_orxCourseType) {
        case OrxCourse: return ware().orxInfo.page;
        case DocumentCourse: {
            const CourseWareForTeacher* d = self->currentDocument();
            return d ? d->page : 0;
        }
        case DraftCourse: return m_draftPage;
        default: return 0;
    }
}

// The matching upper limit for currentPage. It gives 0 without a course or document, while a
// course on show has at least one page.
int CPaletteWidget::pageCount() const {
    auto* self = const_cast<CPaletteWidget*>(this);
    switch (m_orxCourseType) {
        case OrxCourse: return orxPages();
        case DocumentCourse: {
            const CourseWareForTeacher* d = self->currentDocument();
            return d ? d->pageTotal : 0;
        }
        case DraftCourse: return kDraftPages;
        default: return 0;
    }
}

// Copies the state of the active course into the total label and the input, and replaces whatever
// was half typed there. It sends nothing and leaves the arrows alone. Call it after the page or
// type has changed, since it reads the members and the session afresh.
void CPaletteWidget::ChangePageNum() {
    switch (m_orxCourseType) {
        case OrxCourse: {
            const OrxInfo& orx = ware().orxInfo;
            setPageInputEnabled(true);
            m_pageTotalLabel->setText(QStringLiteral("/ %1").arg(orxPages()));
            m_pageInput->setText(QString::number(orx.page));
            qDebug() << "in ChangePageNum, type is orx and  page info:" << orx.page << orxPages();
            break;
        }
        case DocumentCourse: {
            CourseWareForTeacher* d = currentDocument();
            // Without a document the label and the input keep what they showed before.
            if (!d) return;
            setPageInputEnabled(true);
            m_pageTotalLabel->setText(QStringLiteral("/ %1").arg(d->pageTotal));
            m_pageInput->setText(QString::number(d->page));
            qDebug() << "in ChangePageNum, type is ppt and  page info:" << d->page << d->pageTotal;
            break;
        }
        case DraftCourse:
            setPageInputEnabled(false);
            m_pageTotalLabel->setText(QStringLiteral("/ %1").arg(kDraftPages));
            m_pageInput->setText(QString::number(m_draftPage));
            qDebug() << "in ChangePageNum, type is draft and  page info:" << m_draftPage;
            break;
        default: return;
    }
    // Reached only when a course and its page are known; the returns above leave the visibility as
    // it was.
    m_pageInput->show();
}

// ---- Course types ----------------------------------------------------------

void CPaletteWidget::setOrxCourseType(int type, bool notify) {
    // The one way to change course that also reports it. The steps inside the emit matter:
    // OnOrxCourseTypeChanged sets the arrows, sends the course message and, if notify is set,
    // tells the server. The page controls are not refreshed here, so callers follow up with
    // ChangePageNum.
    qDebug() << "into CPaletteWidget::setOrxCourseType, value:" << type << notify;
    // Set before the signal, so that slots run by it already see the new type.
    m_orxCourseType = type;
    emit OrxCourseTypeChanged(type, notify);
    // The slot stores only the three known types; this line also covers a type the slot passes
    // over.
    ware().whiteboardType = type;
    updateCourseTypeButtons();
    // Indexed by the course type itself, so the order must match orx 0, document 1, draft 2. The
    // range check below keeps other values from reading outside the array.
    static const char* const kTracked[] = {"rsz", "rspp", "rsb"};
    if (type >= OrxCourse && type <= DraftCourse) track(kTracked[type]);
}

// Puts the new course type into effect: session, arrows, message to the courseware page, then the
// server. With notify false the server is left out, which is how a type that signalling itself
// reported is kept from being sent back to it.
void CPaletteWidget::OnOrxCourseTypeChanged(int type, bool notify) {
    qDebug() << "into OnOrxCourseTypeChanged, type:" << type << ",notify:" << notify;
    CourseWareInfo& info = ware();
    QVariantMap body;
    switch (type) {
        case OrxCourse:
            info.whiteboardType = OrxCourse;
            // Example: on page 1 of 5 the next arrow is lit and the previous one grey; on page 5
            // it is the other way round, and with a single page both are grey.
            setNextLook(info.orxInfo.page < orxPages());
            setPreviousLook(info.orxInfo.page > 1);
            body = PaletteRules::orxBody(info.orxInfo, m_orxPageTotal);
            break;
        case DocumentCourse: {
            CourseWareForTeacher* d = currentDocument();
            info.whiteboardType = DocumentCourse;
            // With no document there is no body to build, so neither the courseware page nor the
            // server is told.
            if (!d) return;
            setNextLook(d->page < d->pageTotal);
            setPreviousLook(d->page > 1);
            const std::optional<QVariantMap> document =
                PaletteRules::documentBody(*d, DocumentName::ByKind);
            // A kind that documentBody cannot describe ends here, before anything is sent.
            if (!document) {
                qWarning().noquote() << "CPaletteWidget: document"
                                     << KtVoCore::logExcerpt(d->lesHash, 64) << "of kind"
                                     << d->docType << "is not shown";
                return;
            }
            body = *document;
            break;
        }
        case DraftCourse:
            info.whiteboardType = DraftCourse;
            setNextLook(m_draftPage < kDraftPages);
            setPreviousLook(m_draftPage > 1);
            body = PaletteRules::draftBody(info.pageNo);
            break;
        default: break;
    }
    const QString sent = sendCourse(body);
    qDebug().noquote() << "in OnOrxCourseTypeChanged, course event info:" << logged(sent);
    // The socket is used only in a classroom; elsewhere the bar works with the courseware page
    // alone.
    if (notify && m_classroom) CSocketControl::instance()->whiteboardData(type);
}

// The common exit for course messages. It takes the body by value, so adding the lesson progress
// leaves the caller's map alone, and the builders in PaletteRules need not supply it. The sent
// text is returned for logging.
QString CPaletteWidget::sendCourse(QVariantMap body) {
    body.insert(QStringLiteral("courseProgress"), CKtVoCore::instance()->m_courseInfo.progress);
    const QString text = PaletteMessage::text(body, PaletteMessage::Form::Indented);
    emit sendOrxMessage(QStringLiteral("COURSE_EVENT"), text);
    return text;
}

void CPaletteWidget::onOrxButtonClicked() {
    // Clicking the active course would otherwise send the same message again and count as another
    // switch in the tracking.
    if (m_orxCourseType == OrxCourse) return;
    qDebug() << "enter orx course btn clicked";
    setOrxCourseType(OrxCourse, true);
    // The page controls show the course chosen, not the one before.
    ChangePageNum();
}

void CPaletteWidget::onDraftButtonClicked() {
    if (m_orxCourseType == DraftCourse) return;
    qDebug() << "enter draft course btn clicked";
    setOrxCourseType(DraftCourse, true);
    ChangePageNum();
}

// A tutor outside the lesson can only open the fixed document for that phase, and a click does
// nothing while that document has no lesHash. Everyone else gets the document opened last, or the
// first in the list if none is open.
void CPaletteWidget::onDocumentButtonClicked() {
    if (m_orxCourseType == DocumentCourse) return;
    CKtVoCore* core = CKtVoCore::instance();
    CourseWareInfo& info = ware();
    const QString& progress = core->m_courseInfo.progress;
    if (core->isSelfTutor() && progress == QLatin1String("PRE_LESSON")) {
        if (!info.beforeClassDoc.lesHash.isEmpty()) {
            setOrxCourseType(DocumentCourse, true);
            ChangePageNum();
        }
        return;
    }
    if (core->isSelfTutor() && progress == QLatin1String("AFTER_LESSON")) {
        if (!info.afterClassDoc.lesHash.isEmpty()) {
            setOrxCourseType(DocumentCourse, true);
            ChangePageNum();
        }
        return;
    }
    // A negative index means that no document counts as opened.
    const int latest = PaletteRules::latestOpened(info.documents);
    if (latest >= 0) {
        // The panel is told first, because setOrxCourseType leads to currentDocument, which asks
        // the panel for its current document.
        m_coursePanel->selectCourseWare(CCourseItem::Ppt, info.documents.at(latest).lesHash);
    } else if (!info.documents.isEmpty()) {
        // A reference, so that the flag and the time land in the session's list. They are the same
        // two marks updateCurrentCourseware sets on an opened document.
        CourseWareForTeacher& first = info.documents.first();
        first.current = true;
        first.currentTime = QDateTime::currentMSecsSinceEpoch();
        m_coursePanel->selectCourseWare(CCourseItem::Ppt, first.lesHash);
    }
    // Also reached with an empty document list: the bar still changes to the document type.
    setOrxCourseType(DocumentCourse, true);
    ChangePageNum();
}

// ---- Turning pages -----------------------------------------------------------

void CPaletteWidget::switchPageAtServer(int type) {
    if (m_classroom) CSocketControl::instance()->whiteboardPageSwith(type);
}

// The end of a turn of each course type: the session, the page controls
// and the body for the courseware page.
QVariantMap CPaletteWidget::orxTurned() {
    // Comes before whiteboardType is set below, because onSendOrxDoAnswer looks at that field to
    // see whether the session was already on the orx course.
    onSendOrxDoAnswer();
    CourseWareInfo& info = ware();
    info.whiteboardType = OrxCourse;
    const QVariantMap body = PaletteRules::orxBody(info.orxInfo, m_orxPageTotal);
    ChangePageNum();
    return body;
}

// Builds the body for a turned document, then updates the panel and the page controls. On false,
// body is untouched and neither panel nor controls are updated; the callers then return without
// sending. namedByKind selects which naming documentBody uses.
bool CPaletteWidget::documentTurned(CourseWareForTeacher& document, bool namedByKind,
                                    QVariantMap& body) {
    const std::optional<QVariantMap> shown = PaletteRules::documentBody(
        document, namedByKind ? DocumentName::ByKind : DocumentName::Ppt);
    if (!shown) return false;
    body = *shown;
    m_coursePanel->updateCourseWarePage(document);
    ChangePageNum();
    return true;
}

// The draft page lives in two places, m_draftPage for the bar and pageNo in the session. The copy
// made here is what signalling reads, so it has to happen before switchPageAtServer.
QVariantMap CPaletteWidget::draftTurned() {
    CourseWareInfo& info = ware();
    info.whiteboardType = DraftCourse;
    info.pageNo = m_draftPage;
    const QVariantMap body = PaletteRules::draftBody(m_draftPage);
    ChangePageNum();
    return body;
}

// Goes back one page; "last" means the previous page here, not the final one. Each case checks the
// limit, changes the page, sets the arrows and prepares the body. A turn that is refused returns
// early, so nothing is sent or tracked for it.
void CPaletteWidget::OnLastPageClicked() {
    CourseWareInfo& info = ware();
    QVariantMap body;
    switch (m_orxCourseType) {
        case OrxCourse: {
            OrxInfo& orx = info.orxInfo;
            if (orx.page <= 1) {
                setPreviousLook(false);
                return;
            }
            // Both arrows are lit first, since leaving the final page makes the next one available
            // again. Then the left one goes grey if page 1 is reached: from page 2 of 2 the result
            // is page 1 with only the right arrow lit.
            setArrowLooks(true, true);
            --orx.page;
            if (orx.page <= 1) setPreviousLook(false);
            body = orxTurned();
            break;
        }
        case DocumentCourse: {
            CourseWareForTeacher* d = currentDocument();
            if (!d) return;
            if (d->page <= 1) {
                setPreviousLook(false);
                return;
            }
            setArrowLooks(true, true);
            // Changes the record behind the pointer, so the panel and later calls of
            // currentDocument see the new page.
            --d->page;
            info.whiteboardType = DocumentCourse;
            if (d->page <= 1) setPreviousLook(false);
            if (!documentTurned(*d, false, body)) return;
            break;
        }
        case DraftCourse:
            if (m_draftPage <= 1) {
                setPreviousLook(false);
                return;
            }
            setArrowLooks(true, true);
            --m_draftPage;
            if (m_draftPage <= 1) setPreviousLook(false);
            body = draftTurned();
            break;
        default: return;
    }
    // By now the session holds the new page. The server and the courseware page are told only
    // after that, as both would otherwise get the old one.
    switchPageAtServer(m_orxCourseType);
    sendCourse(body);
    track("rcpp");
}

// The forward counterpart of OnLastPageClicked, with the same order: limit, page, arrows, body,
// then server and courseware page. The upper limit depends on the course: orxPages, the document's
// pageTotal or kDraftPages.
void CPaletteWidget::OnNextPageClicked() {
    CourseWareInfo& info = ware();
    QVariantMap body;
    switch (m_orxCourseType) {
        case OrxCourse: {
            OrxInfo& orx = info.orxInfo;
            if (orx.page >= orxPages()) {
                setNextLook(false);
                return;
            }
            // Example with 3 pages: from page 2 both arrows are lit, the page becomes 3 and the
            // right arrow goes grey. Another click stops at the check above.
            setArrowLooks(true, true);
            ++orx.page;
            if (orx.page >= orxPages()) setNextLook(false);
            body = orxTurned();
            break;
        }
        case DocumentCourse: {
            info.whiteboardType = DocumentCourse;
            CourseWareForTeacher* d = currentDocument();
            if (!d) return;
            if (d->page >= d->pageTotal) {
                setNextLook(false);
                return;
            }
            setArrowLooks(true, true);
            ++d->page;
            if (d->page >= d->pageTotal) setNextLook(false);
            if (!documentTurned(*d, true, body)) return;
            break;
        }
        case DraftCourse:
            // The same as m_draftPage >= kDraftPages: with 100 pages, page 99 still turns and page
            // 100 does not.
            if (m_draftPage > kDraftPages - 1) {
                setNextLook(false);
                return;
            }
            setArrowLooks(true, true);
            ++m_draftPage;
            if (m_draftPage >= kDraftPages) setNextLook(false);
            body = draftTurned();
            break;
        default: return;
    }
    switchPageAtServer(m_orxCourseType);
    sendCourse(body);
    track("rcpn");
}

// Jumps straight to a page, as after typing one. The first switch checks and stores it, the second
// builds the body once the session is complete. A page out of range is dropped before anything
// changes, so the old page stays valid everywhere.
void CPaletteWidget::onCoursePageChanged(int page) {
    qDebug() << "in onCoursePageChanged, page:" << page << ",course type:" << m_orxCourseType;
    CourseWareInfo& info = ware();
    QVariantMap body;
    switch (m_orxCourseType) {
        case OrxCourse: {
            if (!PaletteRules::pageWithin(page, orxPages())) {
                qDebug() << "PaletteWidget onCoursePageChanged, orx page num invalid, page:" << page;
                return;
            }
            // A waiting answer goes out before the page it belongs to is replaced.
            onSendOrxDoAnswer();
            info.orxInfo.page = page;
            break;
        }
        case DocumentCourse: {
            CourseWareForTeacher* d = currentDocument();
            if (!d || !PaletteRules::pageWithin(page, d->pageTotal)) {
                qDebug() << "PaletteWidget onCoursePageChanged, courware page num invalid, page:"
                         << page;
                return;
            }
            // Checked before the page is stored, so a document that cannot be described keeps its
            // page.
            if (!PaletteRules::documentBody(*d, DocumentName::Ppt)) {
                qWarning().noquote() << "CPaletteWidget: document"
                                     << KtVoCore::logExcerpt(d->lesHash, 64) << "of kind"
                                     << d->docType << "is not turned";
                return;
            }
            d->page = page;
            break;
        }
        case DraftCourse:
            if (!PaletteRules::pageWithin(page, kDraftPages)) {
                qDebug() << "PaletteWidget onCoursePageChanged, draftboard page num invalid, page:"
                         << page;
                return;
            }
            m_draftPage = page;
            info.pageNo = page;
            break;
        default: return;
    }
    // The page is known to lie within the range here, so comparing with the two ends is enough to
    // set the arrows.
    setPreviousLook(page != 1);
    setNextLook(page != pageCount());
    info.whiteboardType = m_orxCourseType;
    switch (m_orxCourseType) {
        case OrxCourse: body = PaletteRules::orxBody(info.orxInfo, m_orxPageTotal); break;
        case DocumentCourse: {
            CourseWareForTeacher* d = currentDocument();
            // Dereferenced without a check because the first switch has already returned for a
            // document without a body.
            body = *PaletteRules::documentBody(*d, DocumentName::Ppt);
            m_coursePanel->updateCourseWarePage(*d);
            break;
        }
        default: body = PaletteRules::draftBody(m_draftPage); break;
    }
    ChangePageNum();
    switchPageAtServer(m_orxCourseType);
    sendCourse(body);
}

// Switches to the orx course and sends its current page again, even if the page itself is
// unchanged. The type must change first, since currentPage answers for the active course.
void CPaletteWidget::gotoOrxCourse() {
    setOrxCourseType(OrxCourse, true);
    {
        // Keeps slots connected to the input from taking this text for a user's entry. The inner
        // braces end the block before onCoursePageChanged runs.
        const QSignalBlocker quiet(m_pageInput);
        m_pageInput->setText(QString::number(currentPage()));
    }
    onCoursePageChanged(currentPage());
}

// Hands in a prepared orx answer when the page is left. It does nothing unless the session is on
// the orx course and an answer is ready, so callers need not check first.
void CPaletteWidget::onSendOrxDoAnswer() {
    CourseWareInfo& info = ware();
    if (info.whiteboardType != OrxCourse || !info.answerReady) return;
    if (info.questionTypePending)
        VoClientGlobal::interactSceneScreenshotForWeixin(3, info.pendingQuestionType);
    if (m_classroom) CSocketControl::instance()->sendOrxDoAnswer(info.orxAnswerData);
    // Clearing the flag makes this a one-time action: the next page turn does not send the same
    // answer again.
    info.answerReady = false;
}

// ---- Keys and the page input -------------------------------------------------

void CPaletteWidget::handlePageKey(QKeyEvent* event) {
    // The common entry for the Left and Right keys and the arrow buttons. While m_keyTimer runs,
    // further turns are dropped, not queued, so holding a key down does not flood the server with
    // page switches.
    if (!event) return;
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) return;
    if (m_keyTimer.isActive()) return;
    m_keyTimer.start();
    turnPageByKey(key);
}

void CPaletteWidget::turnPageByKey(int key) {
    // Keys may still arrive while the bar is hidden; they must not turn a page nobody sees.
    if (!isVisible()) return;
    // No course on show: nothing turns and nothing is reported.
    if (m_orxCourseType < OrxCourse || m_orxCourseType > DraftCourse) return;
    // The input report goes out even when the page does not move: Right on the final page reports
    // rightKey but no "rcpn", as OnNextPageClicked returned early. Clicks on the arrow buttons are
    // reported as keys too.
    if (key == Qt::Key_Right) {
        OnNextPageClicked();
        trackPageInput({{QStringLiteral("type"), QStringLiteral("rightKey")}});
    } else {
        OnLastPageClicked();
        trackPageInput({{QStringLiteral("type"), QStringLiteral("leftKey")}});
    }
}

// Sees the page input's events before the input does. True means the event is used up here, false
// leaves it to QLineEdit.
bool CPaletteWidget::filterPageInput(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        // Digits are put in by this code and not by QLineEdit, so a number past the last page
        // never appears. Example: with 12 pages, a digit that would make 15 is swallowed and the
        // text stays as it was.
        if (code >= Qt::Key_0 && code <= Qt::Key_9) {
            // Qt's digit keys are consecutive, so Key_7 minus Key_0 is 7. With nothing selected,
            // selectionStart is -1 and the length is 0.
            const qint64 typed =
                PaletteRules::typedPage(m_pageInput->text(), m_pageInput->selectionStart(),
                                        m_pageInput->selectedText().size(), code - Qt::Key_0);
            if (typed < 0)
                qWarning().noquote() << "CPaletteWidget: the page input's"
                                     << KtVoCore::logExcerpt(m_pageInput->text(), 32)
                                     << "is no page number; the key is dropped";
            else if (PaletteRules::pageWithin(typed, pageCount()))
                m_pageInput->setText(QString::number(typed));
            return true;
        }
        // In this input the arrow keys turn pages and do not move the cursor.
        if (code == Qt::Key_Left || code == Qt::Key_Right) {
            handlePageKey(key);
            return true;
        }
        // Qt reports the main Return key and the keypad's Enter as different keys; both confirm.
        if (code == Qt::Key_Return || code == Qt::Key_Enter) {
            takeTypedPage(QStringLiteral("keyEnter"));
            return true;
        }
        // Only digits make a page number (the validator would drop the rest).
        const QString text = key->text();
        // Keys without printable text, such as Backspace, Delete or Home, pass this test and reach
        // QLineEdit, so normal editing still works.
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()) {
            qWarning().noquote() << "CPaletteWidget: the page input takes digits only, not"
                                 << KtVoCore::logExcerpt(text, 8);
            return true;
        }
        return false;
    }
    // Leaving the field confirms the number as Return does. The event is still passed on, because
    // QLineEdit has its own work to do when it loses the focus.
    if (event->type() == QEvent::FocusOut) takeTypedPage(QStringLiteral("FocusOut"));
    return false;
}

// The page the input holds, confirmed (Return or the focus lost).
void CPaletteWidget::takeTypedPage(const QString& how) {
    const QString text = m_pageInput->text();
    bool ok = false;
    int n = text.toInt(&ok);
    // Covers text that is no int, including a run of digits too long for one; the current page is
    // put back.
    if (!ok && !text.isEmpty()) {
        qWarning().noquote() << "CPaletteWidget: the page input holds"
                             << KtVoCore::logExcerpt(text, 32) << ", no page number; page"
                             << currentPage() << "stays";
        m_pageInput->setText(QString::number(currentPage()));
        return;
    }
    // An empty input counts as 0, which is no valid page; the last line of the method then fills
    // in the current page again.
    if (!ok) n = 0;
    if (n != currentPage()) {
        onCoursePageChanged(n);
        trackPageInput({{QStringLiteral("pageNum"), QString::number(n)},
                        {QStringLiteral("type"), how}});
    }
    if (n == 0) m_pageInput->setText(QString::number(currentPage()));
}

void CPaletteWidget::track(const char* eventId) {
    CTrackReporter::instance()->track(QLatin1String(eventId), QLatin1String(kKind));
}

void CPaletteWidget::trackPageInput(const QMap<QString, QString>& params) {
    CTrackReporter::instance()->trackWithParams(QStringLiteral("input_shuruyema"), params,
                                                QLatin1String(kKind));
}

// ---- Documents, the course list and what signalling reports ----------------

void CPaletteWidget::updateCurrentCourseware(int kind, const QString& id) {
    CourseWareInfo& info = ware();
    int chosen = -1;
    for (int i = 0; i < info.documents.size(); ++i) {
        CourseWareForTeacher& d = info.documents[i];
        if (d.lesHash != id) continue;
        if (kind == 1) {
            d.current = false;
        } else if (kind == 0) {
            d.current = true;
            d.currentTime = QDateTime::currentMSecsSinceEpoch();
            chosen = i;
        }
    }
    if (kind == 1) chosen = PaletteRules::latestOpened(info.documents);
    // Set directly and not through setOrxCourseType, so no signal is emitted and no switch is
    // tracked; the message and the server call follow below for the chosen document.
    m_orxCourseType = DocumentCourse;
    info.whiteboardType = DocumentCourse;
    updateCourseTypeButtons();
    // Happens when the last open document was closed or no document has this id: the bar is on the
    // document type, but there is nothing to show or send.
    if (chosen < 0) return;

    // A copy, so the values used below stay the same even if one of the calls changes the
    // session's list.
    const CourseWareForTeacher document = info.documents.at(chosen);
    const std::optional<QVariantMap> body =
        PaletteRules::documentBody(document, DocumentName::ByKind);
    if (!body) {
        qWarning().noquote() << "CPaletteWidget: document" << KtVoCore::logExcerpt(id, 64)
                             << "of kind" << document.docType << "is not shown";
        return;
    }
    m_coursePanel->selectCourseWare(CCourseItem::Ppt, document.lesHash);
    sendCourse(*body);
    if (m_classroom) CSocketControl::instance()->whiteboardData(DocumentCourse);
    m_coursePanel->updateCourseWarePage(document);
    ChangePageNum();
    m_pageInput->setText(QString::number(document.page));
}

// Acts on a choice in the course list. Audio and video are only handed to the player, and the
// course on the board stays. A document is marked as current and then becomes the course on show.
void CPaletteWidget::onCourseEvent(int kind, const QString& message) {
    Q_UNUSED(message)
    if (kind == CCourseItem::Mp3 || kind == CCourseItem::Mp4) {
        const CourseWareVideo& video = m_coursePanel->currentCourseVideo();
        // Nothing to play when the panel has no data for the chosen entry.
        if (video.rawJson.isEmpty()) return;
        MediaInfo media;
        media.mediaId = QString::number(video.id);
        media.mediaUrl = video.videoFile;
        media.mediaName = video.fileName;
        emit sigMediaPlay(media);
        return;
    }
    CourseWareInfo& info = ware();
    const QString chosen = m_coursePanel->currentCourseWare().lesHash;
    // Counts the current documents, the one just chosen included. With A already open, choosing B
    // gives 2 and CoursewareInfoUpdate is emitted; choosing A again gives 1 and it is not.
    int open = 0;
    for (CourseWareForTeacher& d : info.documents) {
        if (d.lesHash == chosen) {
            d.current = true;
            d.currentTime = QDateTime::currentMSecsSinceEpoch();
        }
        if (d.current) ++open;
    }
    setOrxCourseType(DocumentCourse, true);
    m_orxPageTotal = m_coursePanel->currentCourseWare().page;
    ChangePageNum();
    if (open > 1) emit CoursewareInfoUpdate();
}

// Applies the course signalling reports. The meaning of page depends on the type: the page itself
// for the draft board, the page total for orx, and unused for documents, which carry their own
// page. A bad report leaves course and page alone, but the button updates after it still run.
void CPaletteWidget::onCurWhiteboardDataResponse(int type, int page) {
    CKtVoCore* core = CKtVoCore::instance();
    CourseWareInfo& info = ware();
    const bool known = type >= OrxCourse && type <= DraftCourse;
    if (!known) {
        qWarning() << "CPaletteWidget: signalling reports course type" << type
                   << "(not 0, 1 or 2); the bar keeps course type" << m_orxCourseType;
    } else if (type == DraftCourse && !PaletteRules::pageWithin(page, kDraftPages)) {
        qWarning() << "CPaletteWidget: signalling reports draft board page" << page
                   << "(not 1 to 100); the bar keeps page" << m_draftPage;
    } else {
        if (type == DocumentCourse) {
            // The documents the server has open become current before the
            // page is told, so it is told the one it shows.
            for (const CourseWareForTeacher& d : info.documents)
                if (d.current) m_coursePanel->selectCourseWare(CCourseItem::Ppt, d.lesHash);
        }
        // No notify: the server already knows this type, and sending it back would only repeat its
        // own report.
        setOrxCourseType(type, false);
        if (type == DraftCourse) {
            m_draftPage = page;
        } else if (type == OrxCourse) {
            if (page < 1)
                qWarning() << "CPaletteWidget: signalling reports an orx page total of" << page
                           << "; counted as 1";
            m_orxPageTotal = qMax(1, page);
        }
        // Follows the new draft page so that the input shows it; the next call then sets the
        // arrows.
        ChangePageNum();
        OnUpdateDraftPageNum(type, type == OrxCourse ? m_orxPageTotal : page);
    }

    // From here on the lesson's phase and the user's role decide, whatever the report contained.
    const QString& progress = core->m_courseInfo.progress;
    const bool outsideLesson =
        progress == QLatin1String("PRE_LESSON") || progress == QLatin1String("AFTER_LESSON");
    if (outsideLesson && !core->isSelfTeacher())
        m_resourceButton->hide();
    else
        setResourceLibraryEnabled(CStudyRoomManager::instance()->isStudyRoomStarted());
    if (m_toolPanel) m_toolPanel->updateAnswerButton();
    // resourcesLoaded tells a lesson without orx content from one whose content has not arrived
    // yet; only the first loses its button.
    if (core->isSelfTeacher() && info.orxInfo.content.isEmpty() && info.resourcesLoaded) {
        // Tested before hiding, so repeated reports emit sigOrxEmpty once and not each time.
        if (!m_orxButton->isHidden()) emit sigOrxEmpty();
        m_orxButton->hide();
        updateCourseTypeButtons();
    }
    qDebug() << "on_currWhiteboardData_ack, class holder ready:" << core->isSelfClassHolderReady();
    // These users lead the board: the class holder once ready, the teacher, and a tutor as long as
    // the lesson has not started.
    const bool holder = core->isSelfClassHolderReady() || core->isSelfTeacher() ||
                        (core->isSelfTutor() &&
                         core->m_courseInfo.realmStage == QLatin1String("LESSON_NOT_START"));
    // A page switch that had to wait for the first report is made up for here, type first and then
    // page. Clearing the flag keeps later reports from repeating it.
    if (holder && info.pageSwitchPending) {
        if (m_classroom && known) {
            CSocketControl::instance()->whiteboardData(type);
            CSocketControl::instance()->whiteboardPageSwith(type);
        }
        info.pageSwitchPending = false;
    }
}

// Brings the arrows and the stored totals in line with a report; it sends nothing and does not
// touch the page input. Despite the name it serves all three course types, and page has the same
// changing meaning as in onCurWhiteboardDataResponse.
void CPaletteWidget::OnUpdateDraftPageNum(int type, int page) {
    switch (type) {
        case OrxCourse: {
            const OrxInfo& orx = ware().orxInfo;
            if (page < 1) {
                qWarning() << "CPaletteWidget: an orx page total of" << page << "counts as 1";
                page = 1;
            }
            m_orxPageTotal = page;
            ware().whiteboardType = OrxCourse;
            setNextLook(orx.page < orxPages());
            setPreviousLook(orx.page > 1);
            break;
        }
        case DocumentCourse: {
            // The page argument is not used here: the document's own page and total decide the
            // arrows.
            CourseWareForTeacher* d = currentDocument();
            if (!d) return;
            if (!PaletteRules::pageWithin(d->page, d->pageTotal)) {
                qDebug() << "PaletteWidget onCoursePageChanged, courware page num invalid, page:"
                         << d->page;
                return;
            }
            setPreviousLook(d->page != 1);
            setNextLook(d->page != d->pageTotal);
            break;
        }
        case DraftCourse:
            // onCurWhiteboardDataResponse has checked this already; the test here covers calls
            // that come another way.
            if (!PaletteRules::pageWithin(page, kDraftPages)) {
                qWarning() << "CPaletteWidget: signalling reports draft board page" << page
                           << "(not 1 to 100); the bar keeps page" << m_draftPage;
                return;
            }
            m_draftPage = page;
            setPreviousLook(page != 1);
            setNextLook(page != kDraftPages);
            break;
        default:
            qWarning() << "CPaletteWidget: signalling reports pages of course type" << type
                       << "(not 0, 1 or 2); nothing changes";
            break;
    }
}

// Takes the page total from the courseware page and handles it like a report from signalling,
// including a waiting page switch. While another course is on show the total is ignored, as
// passing it on would switch the bar to orx.
void CPaletteWidget::onOrxPageNumUpdate(int total) {
    if (total < 1) {
        qWarning() << "CPaletteWidget: the courseware page gives an orx page total of" << total
                   << "; counted as 1";
        total = 1;
    }
    if (m_orxCourseType == OrxCourse) onCurWhiteboardDataResponse(OrxCourse, total);
}
