/*
 * Builds a fixed row of picture buttons and turns a click on one of them into a single signal
 * carrying its tool number. The constructor lets setupForm create the widgets, then gives each
 * button its id, tool tip and picture from a table, and connects the button group last. Pictures
 * are strips of equal slices: buttonStyle works out the style sheet from the strip's size alone,
 * and applyButtonStyle loads the strip and puts the result on the button. The exclusive button
 * group holds which tool is checked.
 */
#include "scrawlbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

namespace {

struct ButtonRow {
    // A pointer to member rather than a widget, so one static table serves all bars; the
    // constructor resolves it against its own object.
    QPushButton* ScrawlBar::*button;
    const char* name;
    int id;
    const char* toolTip;
    const char* image;
    bool checkable;
};

}  // namespace

ScrawlBar::ScrawlBar(QWidget* parent) : QWidget(parent) {
    // Must come first: the loop below reaches the buttons and the group through members that are
    // null until setupForm has set them.
    setupForm();
    setAttribute(Qt::WA_TranslucentBackground);
    static const ButtonRow rows[] = {
        {&ScrawlBar::m_btnMove, "btnMove", 0, QT_TR_NOOP("Move"), ":/screenshot/move.png", true},
        {&ScrawlBar::m_btnRect, "btnRect", 2, QT_TR_NOOP("Rect"), ":/screenshot/rectangle.png", true},
        {&ScrawlBar::m_btnRound, "btnRound", 3, QT_TR_NOOP("Ellipse"), ":/screenshot/circle.png",
         true},
        {&ScrawlBar::m_btnArrow, "btnArrow", 4, QT_TR_NOOP("Arrow"), ":/screenshot/arrow.png", true},
        {&ScrawlBar::m_btnMosaic, "btnMosaic", 5, QT_TR_NOOP("Mosaic"), ":/screenshot/mosaic.png",
         true},
        {&ScrawlBar::m_btnText, "btnText", 6, QT_TR_NOOP("Text"), ":/screenshot/text.png", true},
        {&ScrawlBar::m_btnCancel, "btnCancel", 11, QT_TR_NOOP("Cancel"), ":/screenshot/cancel.png",
         false},
        {&ScrawlBar::m_btnConfirm, "btnConfirm", 12, QT_TR_NOOP("Confirm"),
         ":/screenshot/confirm.png", false},
    };
    for (const ButtonRow& row : rows) {
        QPushButton* button = this->*row.button;
        // Replaces the automatic negative id that addButton gave in setupForm. This number is what
        // idClicked hands on, so it must match the numbers the receiver of scrawlType expects.
        m_buttonGroup->setId(button, row.id);
        // The table keeps the source text, marked for translation only; the lookup happens here,
        // in the language active when the bar is built.
        button->setToolTip(tr(row.toolTip));
        // Three slices: normal, hover, and pressed or checked. No disabled rule is written for
        // these buttons.
        setButtonImage(button, QString::fromLatin1(row.image), 3);
    }
    // Hidden, not left out: the button keeps its id and its place in the group, and the layout
    // closes the gap.
    m_btnMosaic->hide();
    // idClicked follows clicks, not setChecked, so uncheckAll sends no scrawlType.
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &ScrawlBar::onDealScrawlClicked);
}

ScrawlBar::~ScrawlBar() = default;

void ScrawlBar::setupForm() {
    setObjectName(QStringLiteral("ScrawlBar"));
    setWindowTitle(tr("Form"));
    setFixedSize(430, 32);
    // The selectors match the object names set below; renaming the background or the line there
    // would lose their look.
    setStyleSheet(QStringLiteral("#ScrawlBarBg{background:rgba(51,51,51,0.80);border-radius:3px;}"
                                 "#line{background:rgba(255,255,255,0.30);border-radius:1px;}"));
    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("ScrawlBarBg"));
    // A plain QWidget paints its style-sheet background only when asked.
    m_background->setAttribute(Qt::WA_StyledBackground);
    m_horizontalLayout->addWidget(m_background);
    m_horizontalLayout2 = new QHBoxLayout(m_background);
    m_horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_horizontalLayout2->setSpacing(29);
    m_horizontalLayout2->setContentsMargins(18, 0, 0, 0);
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    // Checking one tool unchecks the last. Cancel and Confirm are not checkable, so clicking them
    // leaves the checked tool as it is.
    m_buttonGroup->setExclusive(true);
    // Adds the button to the layout as well as to the group, so the order of the calls below is
    // the order on the bar, with the line between Text and Cancel.
    auto makeButton = [this](const char* name, bool checkable) {
        auto* button = new QPushButton(m_background);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(20, 20);
        button->setCheckable(checkable);
        button->setCursor(Qt::PointingHandCursor);
        m_horizontalLayout2->addWidget(button);
        m_buttonGroup->addButton(button);
        return button;
    };
    m_btnMove = makeButton("btnMove", true);
    m_btnRect = makeButton("btnRect", true);
    m_btnRound = makeButton("btnRound", true);
    m_btnArrow = makeButton("btnArrow", true);
    m_btnMosaic = makeButton("btnMosaic", true);
    m_btnText = makeButton("btnText", true);
    m_line = new QLabel(m_background);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFixedSize(2, 22);
    m_horizontalLayout2->addWidget(m_line);
    m_btnCancel = makeButton("btnCancel", false);
    m_btnConfirm = makeButton("btnConfirm", false);
}

void ScrawlBar::onDealScrawlClicked(int id) { emit scrawlType(id); }

void ScrawlBar::uncheckAll() {
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted for the loop
    // and put back afterwards.
    m_buttonGroup->setExclusive(false);
    for (QAbstractButton* button : m_buttonGroup->buttons()) button->setChecked(false);
    m_buttonGroup->setExclusive(true);
}

ScrawlBar::ButtonStyle ScrawlBar::buttonStyle(const QString& className, const QString& path,
                                              const QString& checkedPath,
                                              const QSize& pictureSize, int states) {
    // A count outside 1 to 4 is taken as 4.
    if (states < 1 || states > 4) states = 4;
    // Whole pixels only; what is left over stays unused at the right end. A strip 62 wide in 3
    // slices gives 20 each, and slice 3 gets insets 40 left and 2 right.
    const int w = pictureSize.width() / states;
    const int h = pictureSize.height();
    // Reached by a null size, or a strip with fewer pixels across than slices. The empty result
    // tells applyButtonStyle to leave the button alone.
    if (w <= 0 || h <= 0) return {};
    const bool paired = !checkedPath.isEmpty();
    // Slice k (from 1) is the strip with insets right and left.
    auto rule = [&](const char* single, const char* twin, int k) {
        // For a strip 80 wide in 4 slices, w is 20 and slice 2 gets 40 right and 20 left. All
        // texts go into one arg call, so a percent sign inside a path is not taken for a
        // placeholder.
        const QString right = QString::number(pictureSize.width() - k * w);
        const QString left = QString::number((k - 1) * w);
        if (paired)
            return QString::fromLatin1(twin).arg(className, path, right, left, checkedPath);
        return QString::fromLatin1(single).arg(className, path, right, left);
    };
    QString sheet;
    if (states >= 2)
        sheet += rule("%1:hover, %1:checked:hover {border-image: url(%2) 0 %3 0 %4} \n",
                      "%1:hover {border-image: url(%2) 0 %3 0 %4;} \n"
                      "%1:checked:hover {border-image: url(%5) 0 %3 0 %4;} \n",
                      2);
    // With a second strip, the checked look is that strip's first slice; with one strip it comes
    // from slice 3, in the pressed rule below.
    sheet += rule("%1 {border-image: url(%2) 0 %3 0 %4} \n",
                  "%1 {border-image: url(%2) 0 %3 0 %4;background:rgba(51,53,66,25);} \n"
                  "%1:checked {border-image: url(%5) 0 %3 0 %4;} \n",
                  1);
    // Pins the button to one slice, so the border image is not stretched.
    sheet += QStringLiteral("%1 { min-width: %2px; max-width: %2px; min-height: %3px; "
                            "max-height: %3px; }")
                 .arg(className, QString::number(w), QString::number(h));
    if (states == 4)
        sheet += rule("%1:disabled {border-image: url(%2) 0 %3 0 %4} \n",
                      "%1:disabled {border-image: url(%2) 0 %3 0 %4;} \n"
                      "%1:checked:disabled {border-image: url(%5) 0 %3 0 %4;} \n",
                      4);
    // Has to follow the hover rule: a pressed button is normally hovered too, both selectors weigh
    // the same, and the later one wins.
    if (states >= 3)
        sheet += rule("%1:pressed, %1:checked:pressed, %1:checked {border-image: url(%2) 0 %3 0 "
                      "%4} \n",
                      "%1:pressed {border-image: url(%2) 0 %3 0 %4;} \n"
                      "%1:checked:pressed {border-image: url(%5) 0 %3 0 %4;} \n",
                      3);
    return {QSize(w, h), sheet};
}

namespace {

// A picture that does not load or cannot be cut leaves the button's size and style sheet as they
// were.
void applyButtonStyle(QAbstractButton* button, const QString& path, const QString& checkedPath,
                      int states) {
    const QPixmap picture(path);
    if (picture.isNull()) return;
    // The sheet selects by type name, so the name is taken from the button's own meta object.
    const ScrawlBar::ButtonStyle style = ScrawlBar::buttonStyle(
        QString::fromLatin1(button->metaObject()->className()), path, checkedPath,
        picture.size(), states);
    if (style.size.isEmpty()) return;
    button->setFixedSize(style.size);
    button->setStyleSheet(style.styleSheet);
}

}  // namespace

void ScrawlBar::setButtonImage(QAbstractButton* button, const QString& path, int states) {
    // Empty parts count: "a;" gives two parts with an empty second, which ends up as a single
    // strip for all states. A path with two or more semicolons is ignored.
    const QStringList parts = path.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() == 2) {
        setButtonImages(button, parts.at(0), parts.at(1), states);
        return;
    }
    if (parts.size() > 2) return;
    applyButtonStyle(button, path, QString(), states);
}

void ScrawlBar::setButtonImages(QAbstractButton* button, const QString& path,
                                const QString& checkedPath, int states) {
    // Measured on the first strip.
    applyButtonStyle(button, path, checkedPath, states);
}
