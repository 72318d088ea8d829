/*
 * A click on the button or a left press on the caption leads to onShowSelectMenu(), which builds a
 * new menu from the item list, runs it modally and deletes it afterwards. The menu's destruction
 * resets the button, whose checked state stands for an open menu. The modal run and the selection
 * signal can both end in the deletion of this label, so each is followed by a check that it still
 * exists.
 */
#include "combolabel.h"

#include "voclientglobal.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

CComboLabel::CComboLabel(QWidget* parent) : QFrame(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text_label"));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->setContextMenuPolicy(Qt::NoContextMenu);
    m_dropDownButton = new QPushButton(this);
    m_dropDownButton->setObjectName(QStringLiteral("drop_down_button"));
    m_dropDownButton->setCheckable(true);
    m_dropDownButton->setChecked(false);
    m_dropDownButton->setFlat(true);
    m_dropDownButton->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_textLabel);
    layout->addWidget(m_dropDownButton);
    layout->addStretch();

    setStyleSheet(QStringLiteral(
        "QPushButton#drop_down_button{min-width:19px;max-width:19px;min-height:19px;"
        "max-height:19px;border:none;background:transparent;color:rgba(255, 255, 255, 0.5);}"
        "QMenu#drop_down_menu{min-width:58px;border:none;background-color:rgba(49, 49, 49, 1);"
        "border-radius:4px;padding-top:2px;padding-bottom:2px;}"
        "QMenu#drop_down_menu::item{background:transparent;min-width:50px;min-height:22px;"
        "max-height:22px;font-family:\"Microsoft YaHei\";font-size:12px;font-weight:400;"
        "color:rgba(255, 255, 255, 0.5);line-height:17px;padding:4px 0px 5px 8px;}"
        "QMenu#drop_down_menu::item:selected{background-color:rgba(255, 255, 255, 0.05);}"
        "QMenu#drop_down_menu::item:checked{color:rgba(255, 255, 255, 1);}"
        "QMenu#drop_down_menu::separator{height:1px;background:#4C4C4C;}"
        "QMenu#drop_down_menu::indicator{width:0px;height:0px;}"));

    m_textLabel->installEventFilter(this);
    // clicked carries the button's new checked state, which becomes the argument: checking asks
    // for the menu, unchecking hides it.
    connect(m_dropDownButton, &QPushButton::clicked, this, &CComboLabel::onShowSelectMenu);
}

CComboLabel::~CComboLabel() {
    // A menu still running goes with the children, after the button.
    if (m_menu) disconnect(m_menu, &QObject::destroyed, this, nullptr);
}

QMenu* CComboLabel::menu() const { return m_menu; }

void CComboLabel::setText(const QString& text) {
    const QSignalBlocker blocker(m_textLabel);
    m_textLabel->setText(text);
}

void CComboLabel::setDropDownIcon(const QString& glyph, int pixelSize) {
    VoClientGlobal::loadIconFont();
    m_dropDownButton->setFont(VoClientGlobal::iconFont(pixelSize));
    const QSignalBlocker blocker(m_dropDownButton);
    m_dropDownButton->setText(glyph);
}

// The menu is built anew at each opening, so a new list shows from the next opening on and leaves
// an open menu as it is.
void CComboLabel::setItemList(const QList<QPair<QString, QString>>& items) { m_itemList = items; }

// Sets the value without a signal; it decides which choice is checked when the menu is next built.
void CComboLabel::setCurrentText(const QString& value) { m_currentText = value; }

void CComboLabel::onShowSelectMenu(bool visible) {
    if (!visible) {
        if (m_menu) m_menu->hide();
        return;
    }
    // The pointer is set only while a menu exists, so a call made during the modal run shows that
    // menu again and does not build a second one.
    if (m_menu) {
        m_menu->show();
        return;
    }
    // On the heap, not the stack: a label deleted while its menu runs takes
    // the menu with it, and nothing may touch either afterwards.
    const QPointer<CComboLabel> self(this);
    auto* menu = new QMenu(this);
    m_menu = menu;
    menu->setObjectName(QStringLiteral("drop_down_menu"));
    menu->setWindowFlags(menu->windowFlags() | Qt::NoDropShadowWindowHint |
                         Qt::FramelessWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    // Tied to the destruction, so the button is reset however the menu goes, be it by the delete
    // below or from elsewhere.
    connect(menu, &QObject::destroyed, this, &CComboLabel::resetDropDownButton);
    for (const auto& item : qAsConst(m_itemList)) {
        QAction* action = menu->addAction(item.first);
        action->setProperty("value", item.second);
        action->setCheckable(true);
        // Compares values, not display texts; choices with the same value are all checked.
        action->setChecked(item.second == m_currentText);
    }
    QPoint pos = mapToGlobal(QPoint(width() - 2, height() + 2));
    // Lines up the right edges, 2 px inside the label's: with a label 100 px wide and a menu 58 px
    // wide, the menu starts at x 40 and 2 px below the label.
    pos.rx() -= menu->sizeHint().width();
    // Returns null when the menu is closed without a choice. The guarded pointer also turns null
    // if the menu and its actions are deleted during the run.
    const QPointer<QAction> chosen = menu->exec(pos);
    if (!self) return;
    if (chosen) {
        m_currentText = chosen->property("value").toString();
        emit sigSelectionChanged(m_currentText);
        // A slot of the signal may have deleted the label, and the lines below use its members.
        if (!self) return;
    }
    // Drops the hover state the modal menu left behind.
    setEnabled(false);
    setEnabled(true);
    // Deletes at once, which runs resetDropDownButton() through destroyed; nothing happens if the
    // menu is already gone.
    delete m_menu.data();
}

void CComboLabel::resetDropDownButton() {
    m_dropDownButton->setEnabled(false);
    m_dropDownButton->setEnabled(true);
    // With the cursor on the button its click closes the menu: it stays
    // checked so that click only unchecks it.
    const QPoint cursor = m_dropDownButton->mapFromGlobal(QCursor::pos());
    // setChecked() emits toggled but not clicked, so this does not lead back into
    // onShowSelectMenu().
    if (!m_dropDownButton->contentsRect().contains(cursor)) m_dropDownButton->setChecked(false);
}

bool CComboLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_textLabel && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A press on the caption leaves the button's checked state alone and asks for the opposite
        // of it: the menu opens while the button is unchecked and hides while it is checked.
        onShowSelectMenu(!m_dropDownButton->isChecked());
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void CComboLabel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The layout has already placed the children when this runs, so the move overrides it: a 60 px
    // wide caption in a 30 px high label puts the 19 px button at x 65, y 5.
    m_dropDownButton->move(m_textLabel->width() + 5,
                           (height() - m_dropDownButton->height()) / 2);
    m_dropDownButton->raise();
}
