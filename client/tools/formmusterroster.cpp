/*
 * Shows the class roster one page at a time. The header menus, sort labels, class choice and
 * paging buttons update the stored query and call requestRoster, which emits the whole query to
 * the socket control. The reply arrives in updateMusterRosterDetail, which corrects bad values,
 * refreshes counts and paging and rebuilds the rows. A change of filter, sort or class goes back
 * to page 1, since the old page number belongs to another list. The constructor itself asks for
 * nothing.
 */
#include "formmusterroster.h"

#include "combolabel.h"
#include "commoncombobox.h"
#include "commonlabel.h"
#include "core/csocketcontrol.h"
#include "darktoollook.h"
#include "elidedlabel.h"
#include "musterrosteritem.h"
#include "session/ktvocore.h"
#include "shadowedpanel.h"
#include "sortindicatorlabel.h"
#include "tipswidget.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaType>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One entry of a header menu: the English source of its text (or the text
// itself where it stays untranslated) and the value sent.
struct RosterFilter {
    // Kept in English and translated when the menu is built, because these tables exist before a
    // translator can be installed.
    const char* source;
    // Goes into the query unchanged, whatever the display language; an empty value means no
    // filter.
    const char* value;
    bool translated;
};

// The first entry of each table carries the empty value. setCurrentText(QString()) relies on it to
// mark "no filter" at the start and after a clear.
const RosterFilter kOnlineFilters[] = {
    {QT_TRANSLATE_NOOP("FormMusterRoster", "unlimited"), "", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "online"), "true", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "offline"), "false", true},
};

// The chosen value goes straight from the table into the query, so a new device kind needs no
// other change in this window.
const RosterFilter kDeviceFilters[] = {
    {QT_TRANSLATE_NOOP("FormMusterRoster", "all device"), "", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "Windows PC"), "QT_PC", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "Mac PC"), "QT_MAC", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "Android Phone"), "ANDROID", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "Android Ipad"), "ANDROID_PAD", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "iOS Phone"), "IOS", true},
    {"ipad", "IPAD", false},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "Applet"), "APPLET", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "Android HD"), "ANDROID_HD", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "iOS HD"), "IOS_HD", true},
};

const RosterFilter kSignFilters[] = {
    {QT_TRANSLATE_NOOP("FormMusterRoster", "unlimited"), "", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "onTime"), "PUNCTUAL_SIGN_ON", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "beLate"), "LATE_SIGN_ON", true},
    {QT_TRANSLATE_NOOP("FormMusterRoster", "noSign"), "NO_SIGN_ON", true},
};

// Taking the array by reference lets the compiler deduce its length, so a table can grow without a
// count to maintain. The context named in QT_TRANSLATE_NOOP must stay FormMusterRoster, because
// FormMusterRoster::tr looks the texts up there.
template <size_t N>
QList<QPair<QString, QString>> menuItems(const RosterFilter (&filters)[N]) {
    QList<QPair<QString, QString>> items;
    for (const RosterFilter& f : filters)
        items.append({f.translated ? FormMusterRoster::tr(f.source) : QString::fromLatin1(f.source),
                      QString::fromLatin1(f.value)});
    return items;
}

// The name is what the selectors in kRosterStyle match; a label whose name has no rule there keeps
// the plain look.
QLabel* rosterLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The class glyph inside the class choice and the tutor's name.
void addClassIcon(const char* name, QWidget* host) {
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(QString(QChar(0xE712)), host);
    icon->setObjectName(QString::fromLatin1(name));
    icon->setFont(VoClientGlobal::iconFont(12));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicks on the glyph pass through to the host, so the class choice also opens when its icon
    // is clicked.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setStyleSheet(QStringLiteral(
        "QLabel{min-width:16px;max-width:16px;min-height:22px;color:#FFFFFF;padding-left:1px;}"));
    layout->addWidget(icon, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch();
}

CComboLabel* headerMenu(const char* name, const QString& caption,
                        const QList<QPair<QString, QString>>& items, QWidget* parent) {
    auto* menu = new CComboLabel(parent);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setText(caption);
    menu->setDropDownIcon(QString(QChar(0xE614)), 12);
    menu->setItemList(items);
    menu->setCurrentText(QString());
    return menu;
}

CSortIndicatorLabel* headerSort(const char* name, const QString& caption, QWidget* parent) {
    auto* sort = new CSortIndicatorLabel(parent);
    sort->setObjectName(QString::fromLatin1(name));
    sort->setText(caption);
    return sort;
}

const char* const kRosterStyle =
    "FormMusterRoster{background:transparent;border:none;}"
    "QWidget#main_widget{min-width:670px;max-width:670px;min-height:448px;max-height:448px;"
    "background:rgba(69, 69, 69, 1);border-radius:8px;border:none;}"
    "QLabel#title_label{min-width:480px;min-height:25px;max-height:25px;background:transparent;"
    "font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;color:#FFFFFF;"
    "line-height:22px;}"
    "QPushButton#close_button{min-width:24px;max-width:24px;min-height:24px;max-height:24px;"
    "background:rgba(69, 69, 69, 1);border:none;font-weight:400;"
    "color:rgba(255, 255, 255, 0.5);}"
    "QLabel#head_separator{min-height:1px;max-height:1px;background:rgba(255, 255, 255, 0.1);}"
    "QComboBox#current_class{combobox-popup:0;background:#373737;border-radius:4px;"
    "font-family:\"Microsoft YaHei\";font-size:11px;font-weight:400;color:#FFFFFF;"
    "line-height:17px;padding-left:18px;}"
    "QComboBox#current_class::drop-down{border:none;}"
    "QComboBox#current_class::down-arrow{width:8px;height:8px;right:2px;"
    "image:url(:/res/images/uibase/arrow_down.png);}"
    "QComboBox#current_class QAbstractItemView{background:#313131;border-radius:4px;"
    "font-family:\"Microsoft YaHei\";font-size:12px;color:rgba(255, 255, 255, 0.5);"
    "outline:none;}"
    "QComboBox#current_class QAbstractItemView::item{min-height:22px;max-height:22px;"
    "background:transparent;padding:2px 0px 5px 8px;}"
    "QComboBox#current_class QAbstractItemView::item:selected,"
    "QComboBox#current_class QAbstractItemView::item:checked{color:#FFFFFF;}"
    "QComboBox#current_class QAbstractItemView::item:hover{"
    "background:rgba(255, 255, 255, 0.05);}"
    "QScrollBar{background:transparent;}"
    "QScrollBar:vertical{width:4px;background:rgb(69, 69, 69);}"
    "QScrollBar::handle:vertical{background:rgba(255, 255, 255, 0.2);border-radius:2px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:6px;"
    "background:rgb(69, 69, 69);}"
    "QLabel#tutor_name_label{min-width:76px;max-width:76px;min-height:24px;max-height:24px;"
    "background:#373737;border-radius:4px;font-family:\"Microsoft YaHei\";font-size:11px;"
    "font-weight:400;color:#FFFFFF;line-height:17px;padding-left:18px;}"
    "QLabel#online_num,QLabel#singed_num{background:transparent;"
    "font-family:\"Microsoft YaHei\";font-size:12px;font-weight:400;color:#44D27D;"
    "line-height:17px;}"
    "QLabel#online_label,QLabel#online_count,QLabel#signed_label,QLabel#singed_count{"
    "background:transparent;font-family:\"Microsoft YaHei\";font-size:12px;font-weight:400;"
    "color:rgba(255, 255, 255, 0.8);line-height:17px;}"
    "QPushButton#clear_button{min-width:90px;max-width:90px;min-height:24px;max-height:24px;"
    "background:rgba(255, 255, 255, 0.2);border:none;border-radius:4px;"
    "font-family:\"Microsoft YaHei\";font-size:12px;color:rgba(255, 255, 255, 0.8);}"
    "QWidget#horizontal_header{min-height:36px;max-height:36px;background:rgba(0, 0, 0, 0.2);}"
    "QWidget#horizontal_header QLabel#text_label,QLabel#header_version,QLabel#answer_info{"
    "border:none;min-width:36px;min-height:20px;"
    "font-family:\"Microsoft YaHei\";font-size:12px;font-weight:400;"
    "color:rgba(255, 255, 255, 0.5);line-height:17px;}"
    "QLabel#version_tip{min-width:12px;min-height:12px;max-height:14px;background:transparent;"
    "color:rgba(255, 255, 255, 0.5);}"
    "QLabel#version_tip:hover{color:#6EB0FD;}"
    "QListWidget#roster_list{background:rgba(69, 69, 69, 1);border:none;outline:none;}"
    "QListWidget#roster_list::item{min-height:35px;max-height:35px;"
    "border-bottom:1px solid rgba(235, 236, 240, 0.1);}"
    "QPushButton#prev_page_button,QPushButton#next_page_button{min-width:60px;max-width:60px;"
    "min-height:18px;border-radius:9px;border:1px solid rgba(255, 248, 248, 0.8);"
    "font-family:\"Microsoft YaHei\";font-size:12px;color:rgba(255, 255, 255, 0.8);}"
    "QPushButton#prev_page_button:hover,QPushButton#next_page_button:hover{"
    "border:1px solid rgba(255, 248, 248, 0.5);color:rgba(255, 255, 255, 0.5);}"
    "QPushButton#prev_page_button:disabled,QPushButton#next_page_button:disabled{"
    "border:1px solid rgba(255, 248, 248, 0.2);color:rgba(255, 255, 255, 0.2);}"
    "QLabel#muster_page{font-family:\"Microsoft YaHei\";font-size:12px;font-weight:400;"
    "color:rgba(255, 255, 255, 0.8);}";

}  // namespace

// Widgets get their first texts, menu entries and enabled states before the signals are connected
// at the end, so this setup cannot set off a request.
FormMusterRoster::FormMusterRoster(QWidget* parent) : QWidget(parent) {
    CKtVoCore* core = CKtVoCore::instance();
    // Before the children: a child made visible first is polished without it.
    setStyleSheet(QString::fromLatin1(kRosterStyle));
    VoClientGlobal::loadIconFont();
    // This is 8 px more each way than the 670 by 448 the sheet gives main_widget; the two sizes
    // have to change together.
    setFixedSize(678, 456);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);

    QWidget* main = ShadowedPanel::build(this, 8);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 17);
    column->setSpacing(0);

    QPushButton* close =
        DarkToolLook::addTitleRow(column, main, tr("Muster Roster"), "head_separator");

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 0);
    body->setSpacing(0);
    column->addLayout(body);

    // Counts, with the class choice or the tutor's own name.
    m_classComboBox = new CCommonComboBox(main);
    m_classComboBox->setObjectName(QStringLiteral("current_class"));
    m_classComboBox->setFixedSize(96, 24);
    m_classComboBox->setElideMargin(25);
    m_classComboBox->setEmptyToastEnabled(false);
    m_classComboBox->setShowCurrentToolTip(true);
    m_classComboBox->setMaxVisibleItems(4);
    // The combo box's default delegate ignores the sheet's ::item rules for the popup list; a
    // QStyledItemDelegate applies them.
    m_classComboBox->setItemDelegate(new QStyledItemDelegate(m_classComboBox));
    // Visibility matters beyond the look: while the choice is hidden, currentTutorId returns an
    // empty id and the query names no class.
    m_classComboBox->setVisible(!core->isAiLesson() && core->isSelfTeacher());
    addClassIcon("icon_label", m_classComboBox);

    m_tutorNameLabel = new CElidedLabel(main);
    m_tutorNameLabel->setObjectName(QStringLiteral("tutor_name_label"));
    QFont nameFont(QStringLiteral("Microsoft YaHei"));
    nameFont.setPointSize(11);
    nameFont.setWeight(QFont::Normal);
    m_tutorNameLabel->setFont(nameFont);
    m_tutorNameLabel->setElideMargin(20);
    // The same 18 px as the sheet's left padding, which leaves room for the 16 px class glyph.
    m_tutorNameLabel->setTextOffset(18);
    m_tutorNameLabel->setText(QString());
    m_tutorNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_tutorNameLabel->setVisible(core->isSelfTutor());
    addClassIcon("tutor_icon_label", m_tutorNameLabel);

    m_onlineLabel = rosterLabel("online_label", QString(), main);
    m_onlineNum = rosterLabel("online_num", QStringLiteral("0"), main);
    m_onlineCount = rosterLabel("online_count", QStringLiteral("/0"), main);
    m_signedLabel = rosterLabel("signed_label", QString(), main);
    // The object names must equal the selectors in the sheet letter for letter, singed_num and
    // singed_count included; changing one side alone loses the green number or the grey total.
    m_signedNum = rosterLabel("singed_num", QStringLiteral("0"), main);
    m_signedCount = rosterLabel("singed_count", QStringLiteral("/0"), main);
    setCountCaptions();
    m_clearButton = DarkToolLook::button("clear_button", tr("Clear permutation"), main, true);

    QHBoxLayout* counts = DarkToolLook::row(0, 0, 0, 0);
    // Both widgets go into the row, but a hidden one takes no room, so the counts follow whichever
    // is shown.
    counts->addWidget(m_classComboBox);
    counts->addWidget(m_tutorNameLabel);
    counts->addSpacing(50);
    counts->addWidget(m_onlineLabel);
    counts->addWidget(m_onlineNum);
    counts->addWidget(m_onlineCount);
    counts->addSpacing(30);
    counts->addWidget(m_signedLabel);
    counts->addWidget(m_signedNum);
    counts->addWidget(m_signedCount);
    counts->addStretch();
    counts->addWidget(m_clearButton);
    body->addLayout(counts);
    body->addSpacing(10);

    // Column header.
    auto* header = new QWidget(main);
    header->setObjectName(QStringLiteral("horizontal_header"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 10, 0);
    headerRow->setSpacing(0);
    m_onlineMenu =
        headerMenu("header_student", tr("All Student"), menuItems(kOnlineFilters), header);
    m_deviceMenu =
        headerMenu("header_device", tr("Class Device"), menuItems(kDeviceFilters), header);
    // The longest menu: its own sheet, the rule after the label's.
    m_deviceMenu->setStyleSheet(m_deviceMenu->styleSheet() +
                                QStringLiteral("QMenu#drop_down_menu{min-width:90px;"
                                               "max-width:90px;}"));
    m_signMenu = headerMenu("signed_status", tr("Signed Status"), menuItems(kSignFilters), header);
    auto* version = DarkToolLook::row(0, 0, 0, 0, nullptr, 2);
    version->addWidget(rosterLabel("header_version", tr("Version"), header));
    m_versionTipIcon = new CCommonLabel(header);
    m_versionTipIcon->setObjectName(QStringLiteral("version_tip"));
    m_versionTipIcon->setFont(VoClientGlobal::iconFont(12));
    m_versionTipIcon->setText(QString(QChar(0xE701)));
    m_versionTipIcon->setCursor(Qt::PointingHandCursor);
    version->addWidget(m_versionTipIcon);
    version->addStretch(1);
    m_coinSort = headerSort("star_bean", tr("Star Beans"), header);
    m_praiseSort = headerSort("praised_num", tr("Prased Num"), header);
    headerRow->addWidget(m_onlineMenu, 0, Qt::AlignLeft | Qt::AlignVCenter);
    headerRow->addSpacing(55);
    headerRow->addWidget(m_deviceMenu, 0, Qt::AlignLeft | Qt::AlignVCenter);
    headerRow->addSpacing(30);
    headerRow->addLayout(version);
    headerRow->addSpacing(30);
    headerRow->addWidget(m_signMenu, 0, Qt::AlignLeft | Qt::AlignVCenter);
    headerRow->addSpacing(15);
    headerRow->addWidget(m_coinSort, 0, Qt::AlignLeft | Qt::AlignVCenter);
    headerRow->addSpacing(10);
    headerRow->addWidget(m_praiseSort, 0, Qt::AlignLeft | Qt::AlignVCenter);
    headerRow->addSpacing(10);
    headerRow->addWidget(rosterLabel("answer_info", tr("Answer Info"), header), 0,
                         Qt::AlignLeft | Qt::AlignVCenter);
    headerRow->addStretch();
    body->addWidget(header);

    // The rows.
    m_rosterList = new QListWidget(main);
    m_rosterList->setObjectName(QStringLiteral("roster_list"));
    m_rosterList->setAutoScroll(false);
    m_rosterList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rosterList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the scroll bar's standard right-click menu from opening over the dark panel.
    m_rosterList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    body->addWidget(m_rosterList);
    body->addSpacing(7);

    // Paging.
    m_prevButton = DarkToolLook::button("prev_page_button", tr("Prev Page"), main, true);
    m_pageLabel = rosterLabel("muster_page", tr("No %1/%2 Page").arg(1).arg(1), main);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_nextButton = DarkToolLook::button("next_page_button", tr("Next Page"), main, true);
    QHBoxLayout* paging = DarkToolLook::row(0, 0, 0, 0);
    paging->addStretch();
    paging->addWidget(m_prevButton);
    paging->addSpacing(17);
    paging->addWidget(m_pageLabel);
    paging->addSpacing(17);
    paging->addWidget(m_nextButton);
    paging->addStretch();
    body->addLayout(paging);
    m_prevButton->setEnabled(hasPrevPage());
    m_nextButton->setEnabled(hasNextPage());

    // The reply crosses from the signalling thread: the type is known first.
    qRegisterMetaType<MusterRosterInfo>("MusterRosterInfo");
    CSocketControl* socket = CSocketControl::instance();
    connect(socket, &CSocketControl::sigGetMusterRosterDetail, this,
            &FormMusterRoster::updateMusterRosterDetail);
    // The request is a signal as well, so Qt's automatic connection runs getMusterRoster in the
    // thread the socket object lives in.
    connect(this, &FormMusterRoster::sigGetMusterRoster, socket, &CSocketControl::getMusterRoster);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_prevButton, &QPushButton::clicked, this, &FormMusterRoster::gotoPrevPage);
    connect(m_nextButton, &QPushButton::clicked, this, &FormMusterRoster::gotoNextPage);
    connect(m_classComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FormMusterRoster::onClassChanged);
    // The new value and page are stored before requestRoster reads them. Page 1 is needed because
    // a filter can shorten the list: on page 5 of 8, choosing "offline" may leave 2 pages, and
    // page 5 would not exist.
    connect(m_onlineMenu, &CComboLabel::sigSelectionChanged, this, [this](const QString& v) {
        m_searchOnline = v;
        m_currentPage = 1;
        requestRoster();
        CTrackReporter::instance()->track(QStringLiteral("hmcwinshxuline"), QStringLiteral("0090"));
    });
    connect(m_deviceMenu, &CComboLabel::sigSelectionChanged, this, [this](const QString& v) {
        m_deviceType = v;
        m_currentPage = 1;
        requestRoster();
    });
    connect(m_signMenu, &CComboLabel::sigSelectionChanged, this, [this](const QString& v) {
        m_signState = v;
        m_currentPage = 1;
        requestRoster();
        CTrackReporter::instance()->track(QStringLiteral("hmcwinshxusign"), QStringLiteral("0090"));
    });
    connect(m_coinSort, &CSortIndicatorLabel::sigAscendOrder, this, &FormMusterRoster::onCoinSort);
    connect(m_praiseSort, &CSortIndicatorLabel::sigAscendOrder, this,
            &FormMusterRoster::onPraiseSort);
    connect(m_clearButton, &QPushButton::clicked, this, &FormMusterRoster::onClear);
    // Queued, so the tip is created or deleted from the event loop, after the icon has finished
    // handling its own mouse event.
    connect(m_versionTipIcon, &CCommonLabel::sigMouseEnter, this, &FormMusterRoster::showVersionTip,
            Qt::QueuedConnection);
}

FormMusterRoster::~FormMusterRoster() {
    // The tip may already be gone; the guarded pointer then gives null, and deleting null does
    // nothing.
    delete m_versionTip.data();
}

// Runs at construction and again on each reset, so the wording follows the role the core reports
// at that moment.
void FormMusterRoster::setCountCaptions() {
    const bool tutor = CKtVoCore::instance()->isTutor();
    m_onlineLabel->setText(tutor ? tr("Class Online Num: ") : tr("Online Num: "));
    m_signedLabel->setText(tutor ? tr("Class Signed Num: ") : tr("Signed Num: "));
}

// Each request carries the full query, so callers change the members first and then call this. For
// example, device "IOS", online "true" and sort "COIN_COUNT_DESC" on page 1 ask for the first page
// of online iOS phones by falling coin count.
void FormMusterRoster::requestRoster() {
    emit sigGetMusterRoster(CKtVoCore::instance()->isAiTutor(), m_currentPage, currentTutorId(),
                            m_deviceType, m_searchOnline, m_signState, m_sortType);
}

QString FormMusterRoster::currentTutorId() const {
    // isHidden tests the widget's own hidden flag. isVisible would also be false while the window
    // itself is not shown, and the chosen class would then be dropped from the query.
    if (m_classComboBox->isHidden()) return QString();
    return m_classComboBox->currentData().toString();
}

// Changes the stored query and the header but sends nothing; the caller does that. Emptying the
// class choice also makes the next reply fill it again, because updateMusterRosterDetail tests for
// an empty current text.
void FormMusterRoster::resetFilters() {
    // Emptied, the choice's index becomes -1, which asks nothing.
    m_classComboBox->clear();
    m_tutorNameLabel->setText(QString());
    m_coinSort->setActive(false);
    m_praiseSort->setActive(false);
    setCountCaptions();
    m_currentPage = 1;
    m_deviceType.clear();
    m_searchOnline.clear();
    m_signState.clear();
    m_sortType.clear();
    // The menus mark what is asked for: their first entry, no filter.
    for (CComboLabel* menu : headerMenus()) menu->setCurrentText(QString());
}

void FormMusterRoster::clearRosterList() {
    while (m_rosterList->count() > 0) {
        // takeItem gives the item to the caller, so it has to be deleted here. Taking row 0 until
        // none is left avoids stepping through indexes that shift with each removal.
        QListWidgetItem* item = m_rosterList->takeItem(0);
        delete m_rosterList->itemWidget(item);
        delete item;
    }
}

void FormMusterRoster::addRosterItems(int examCount, const QList<StudentStatise>& rows) {
    for (const StudentStatise& row : rows) {
        // An item constructed with the list as its parent appends itself, so the rows keep the
        // order of the reply.
        auto* item = new QListWidgetItem(m_rosterList);
        auto* widget = new MusterRosterItem(examCount, row, m_rosterList);
        // The height matches the 35 px the sheet gives the list's items, so the row widget and the
        // line under it fit.
        item->setSizeHint(QSize(item->sizeHint().width(), 35));
        // From here on the list owns the row widget.
        m_rosterList->setItemWidget(item, widget);
    }
}

void FormMusterRoster::fillClassList(const QList<TutorInfo>& tutors) {
    // Inserting the first entry moves the index to 0, which would otherwise reach onClassChanged
    // and send another request while a reply is still being shown.
    const QSignalBlocker blocker(m_classComboBox);
    m_classComboBox->clear();
    // "All Class" has an empty id, so choosing it sends the same query as having no class choice.
    // Its text also marks the list as filled, which keeps later replies from rebuilding it and
    // losing the user's choice.
    m_classComboBox->insertElidedItem(0, tr("All Class"), QString());
    for (const TutorInfo& tutor : tutors)
        m_classComboBox->insertElidedItem(m_classComboBox->count(), tutor.name, tutor.userId);
    m_classComboBox->setCurrentIndex(0);
}

// Pages count from 1. With 3 pages, page 1 offers the next button alone, page 2 both and page 3
// the previous one alone; with a single page neither is offered.
bool FormMusterRoster::hasPrevPage() const {
    return m_totalPage >= 2 && m_currentPage >= 2;
}

bool FormMusterRoster::hasNextPage() const {
    return m_totalPage >= 2 && m_currentPage < m_totalPage;
}

// Works on a copy and leaves the received reply as it is. Each corrected field adds one line to
// problems, which may be null when the caller does not want them. The later steps build on the
// earlier ones, so their order matters.
MusterRosterInfo FormMusterRoster::mended(const MusterRosterInfo& info, QStringList* problems) {
    MusterRosterInfo out = info;
    const auto note = [problems](const char* field, qint64 value) {
        if (problems)
            problems->append(
                QStringLiteral("field %1 has a bad value %2").arg(QLatin1String(field)).arg(value));
    };
    // Changes the field through the reference and notes the value before replacing it, so the
    // message shows what arrived: -3 is reported as -3 and becomes 0.
    const auto count = [&note](const char* field, int& value) {
        if (value >= 0) return;
        note(field, value);
        value = 0;
    };
    count("stuCount", out.stuCount);
    count("onlineStuCount", out.onlineStuCount);
    count("signOnCount", out.signOnCount);
    count("examCount", out.examCount);
    // Every page holds a student at least.
    const int pages = std::max(1, out.stuCount);
    if (out.totalPage < 1 || out.totalPage > pages) {
        note("totalPage", out.totalPage);
        out.totalPage = std::clamp(out.totalPage, 1, pages);
    }
    // Each row becomes a widget, so this bounds how many widgets one reply can create.
    if (out.studentStatises.size() > kMaxRowsPerPage) {
        note("studentStatises", out.studentStatises.size());
        out.studentStatises = out.studentStatises.mid(0, kMaxRowsPerPage);
    }
    for (StudentStatise& row : out.studentStatises) {
        count("studentStatises.praiseCount", row.praiseCount);
        count("studentStatises.coinCount", row.coinCount);
        count("studentStatises.examSubmitCount", row.examSubmitCount);
        count("studentStatises.examCorrectCount", row.examCorrectCount);
        // Compared after both counts have been raised to at least 0. With 3 submitted and 5
        // correct, the 5 is noted and becomes 3; with -1 submitted and 2 correct, both end at 0.
        if (row.examCorrectCount > row.examSubmitCount) {
            note("studentStatises.examCorrectCount", row.examCorrectCount);
            row.examCorrectCount = row.examSubmitCount;
        }
    }
    return out;
}

// Everything below uses the corrected copy, not the reply as received. The page number on the
// label is this window's own m_currentPage; the reply supplies the page total.
void FormMusterRoster::updateMusterRosterDetail(const MusterRosterInfo& received) {
    QStringList problems;
    const MusterRosterInfo info = mended(received, &problems);
    for (const QString& problem : qAsConst(problems))
        qWarning().noquote() << "muster roster reply (muster_roster_list):" << problem;
    CKtVoCore* core = CKtVoCore::instance();
    m_onlineNum->setText(QString::number(info.onlineStuCount));
    m_onlineCount->setText(QStringLiteral("/%1").arg(info.stuCount));
    m_signedNum->setText(QString::number(info.signOnCount));
    m_signedCount->setText(QStringLiteral("/%1").arg(info.stuCount));
    m_pageLabel->setText(tr("No %1/%2 Page").arg(m_currentPage).arg(std::max(1, info.totalPage)));

    // The role is read again with each reply, and after it one of the two widgets is shown and the
    // other hidden. For a tutor the class choice is hidden, so the following requests carry no
    // class id.
    const bool tutor = core->isTutor();
    m_classComboBox->setVisible(!tutor);
    m_tutorNameLabel->setVisible(tutor);
    if (tutor) m_tutorNameLabel->setText(core->m_loginInfo.selfUser.name);
    // Filled once: from the first reply after opening or clearing.
    if (!core->isAiLesson() && core->isSelfTeacher() && !tutor &&
        m_classComboBox->currentText().isEmpty())
        fillClassList(info.tutors);

    // Stored before the two tests below, which read it.
    m_totalPage = info.totalPage;
    m_prevButton->setEnabled(hasPrevPage());
    m_nextButton->setEnabled(hasNextPage());

    // The old rows go first, since a reply replaces the page rather than adding to it.
    clearRosterList();
    addRosterItems(info.examCount, info.studentStatises);
    m_rosterList->update();
}

void FormMusterRoster::gotoPrevPage() {
    // The buttons are enabled or disabled when a reply arrives, so a quick second click can come
    // too early for them. On page 2, the first click goes to page 1 and this test stops the
    // second.
    if (!hasPrevPage()) return;
    --m_currentPage;
    requestRoster();
}

void FormMusterRoster::gotoNextPage() {
    // The same guard at the other end: on page 2 of 3, two quick clicks stop at page 3 instead of
    // asking for page 4.
    if (!hasNextPage()) return;
    ++m_currentPage;
    requestRoster();
}

void FormMusterRoster::onClassChanged(int index) {
    // Emptying the choice reports index -1, which is not a class; resetFilters counts on this
    // being ignored. The chosen id is not stored here, because requestRoster reads it from the
    // combo box.
    if (index < 0) return;
    // The stored filters and sort stay in force: the list matches the header.
    m_currentPage = 1;
    requestRoster();
}

void FormMusterRoster::sortBy(CSortIndicatorLabel* chosen, CSortIndicatorLabel* other,
                              const char* key, bool ascend) {
    // Key and direction are joined into one value: "COIN_COUNT" gives "COIN_COUNT_ASC" or
    // "COIN_COUNT_DESC". If the clicked label is no longer active, the sort is emptied and the
    // direction is ignored.
    m_sortType = chosen->isActive()
                     ? QString::fromLatin1(key) + QLatin1String(ascend ? "_ASC" : "_DESC")
                     : QString();
    // The query has room for one sort key, so the other column must not look active as well.
    other->setActive(false);
    m_currentPage = 1;
    requestRoster();
}

void FormMusterRoster::onCoinSort(bool ascend) {
    sortBy(m_coinSort, m_praiseSort, "COIN_COUNT", ascend);
}

void FormMusterRoster::onPraiseSort(bool ascend) {
    sortBy(m_praiseSort, m_coinSort, "PRAISE_COUNT", ascend);
}

// The reset has to come before the request, which then goes out for page 1 with no class, filter
// or sort. The reply fills the class choice again.
void FormMusterRoster::onClear() {
    resetFilters();
    requestRoster();
    CTrackReporter::instance()->track(QStringLiteral("hmcwinclepx"), QStringLiteral("0090"));
}

// Runs for both entering and leaving the icon. Leaving deletes the tip, which sets the guarded
// pointer to null, so the next entry builds a new one; entering twice reuses the one that exists.
void FormMusterRoster::showVersionTip(bool show) {
    if (!show) {
        if (m_versionTip) {
            m_versionTip->close();
            delete m_versionTip.data();
        }
        return;
    }
    if (!m_versionTip)
        m_versionTip = new CTipsWidget(this, true, QStringLiteral("#000000"),
                                       QStringLiteral("#FFFFFF"), 4, false);
    m_versionTip->setText(
        tr("If the student version displays \"old\", it means that the current device is not "
           "the latest version. If the student can not use the classroom function normally, the "
           "student can be reminded to update the client before entering the classroom"));
    m_versionTip->show();
    // The tip must have its final size before the move below, which works from its width and
    // height.
    m_versionTip->adjustSize();
    const QPoint mark = m_versionTipIcon->mapToGlobal(QPoint(0, 0));
    // Centres the tip over the icon with its bottom edge at the icon's top. For an icon 12 px wide
    // at (500, 300) and a tip of 200 by 80, x is 500 - (100 - 6) = 406 and y is 300 - 80 = 220.
    m_versionTip->move(mark - QPoint(m_versionTip->width() / 2 - m_versionTipIcon->width() / 2,
                                     m_versionTip->height()));
}

bool FormMusterRoster::event(QEvent* event) {
    // When another window becomes active, the roster is put back on top. raise() changes the
    // stacking order without taking the keyboard focus back, and the event still goes on to
    // QWidget.
    if (event->type() == QEvent::WindowDeactivate) raise();
    return QWidget::event(event);
}
