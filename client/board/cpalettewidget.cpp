// The board tool bar: construction and looks, the ten tools and their
// option panels, hovering, the Tool Bar popup and its guide, the resource
// library button and the answer tool's state. Course types and pages are in
// cpalettewidget_course.cpp.
#include "cpalettewidget.h"

#include "canswermachinemanager.h"
#include "ccirclepanel.h"
#include "cclearpanel.h"
#include "ccoordinatepanel.h"
#include "ccoursepanel.h"
#include "ceraserpanel.h"
#include "cgrouproommanager.h"
#include "cguidepagewidget.h"
#include "clinepanel.h"
#include "core/csocketcontrol.h"
#include "cpalettebutton.h"
#include "cpenpanel.h"
#include "cpolygonpanel.h"
#include "cstudyroommanager.h"
#include "croundbutton.h"
#include "ctextpanel.h"
#include "ctipsbutton.h"
#include "ctoolpanel.h"
#include "cvideopkmanager.h"
#include "imagebutton.h"
#include "palettelooks.h"
#include "palettemessage.h"
#include "paletterules.h"
#include "records/examrecords.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One tool of the bar, in its order: its glyph and the tracking event of a
// click on its button (none for the clear tool).
struct ToolRow {
    int type;
    ushort glyph;
    // Null means that a click is not tracked; selectTool tests it before use.
    const char* trackId;
};

// initUI walks this table, so the row order is the order of the buttons from left to right, and
// also that of the lines logToolPlaces writes. A new tool needs its row here before m_toolButtons
// can hold a button for it.
constexpr ToolRow kTools[] = {
    {CPaletteWidget::Pointer, 0xE6E1, "racho"},   {CPaletteWidget::Select, 0xE6DE, "radra"},
    {CPaletteWidget::Pen, 0xE6DA, "radw"},        {CPaletteWidget::Eraser, 0xE69C, "raru"},
    {CPaletteWidget::Polygon, 0xE6DC, "rapg"},    {CPaletteWidget::Circle, 0xE634, "raci"},
    {CPaletteWidget::Line, 0xE635, "ral"},        {CPaletteWidget::Coordinate, 0xE6E0, "raco"},
    {CPaletteWidget::Text, 0xE6D8, "ratt"},       {CPaletteWidget::Clear, 0xE63D, nullptr},
};

// Types whose button is a plain push button and shows no colour.
bool colourless(int type) {
    // initUI chooses the button class by this test and OnColorChanged uses it again, so the two
    // agree on which buttons can hold a colour. Clear is not listed: it gets a CPaletteButton,
    // although highlightToolButton sets no colour on it.
    return type == CPaletteWidget::Pointer || type == CPaletteWidget::Select ||
           type == CPaletteWidget::Eraser;
}

QString placeText(const QWidget* w) {
    // Screen coordinates: a 50 x 50 button with its top left at 120,640 gives "120,640 50x50". The
    // logging functions compare these texts to find out whether a widget has moved or changed
    // size.
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
}

constexpr const char* kLoadingFile = ":/res/images/in_progress.gif";

}  // namespace

// The order matters: the icon font, the widgets, their looks, then the connections and event
// filters. The looks and connections use widgets that initUI creates, and with the filters last
// the events of construction do not reach eventFilter.
CPaletteWidget::CPaletteWidget(bool classroom, QWidget* parent)
    : QWidget(parent), m_classroom(classroom), m_owner(parent) {
    // Leaving a button or its panel starts this timer instead of hiding the panel at once, which
    // gives the pointer 200 ms to cross from one to the other. Entering the panel after 120 ms
    // stops the timer in onHoverEnter, and the panel stays open.
    m_panelHideTimer.setSingleShot(true);
    m_panelHideTimer.setInterval(200);
    connect(&m_panelHideTimer, &QTimer::timeout, this, &CPaletteWidget::onPanelHideTimeout);
    m_keyTimer.setSingleShot(true);
    m_keyTimer.setInterval(500);

    VoClientGlobal::loadIconFont();
    initUI();
    initStyle();

    if (m_classroom) {
        CSocketControl* socket = CSocketControl::instance();
        connect(socket, &CSocketControl::sigGetSliderPangeNum, this,
                &CPaletteWidget::onCurWhiteboardDataResponse);
        connect(socket, &CSocketControl::slgUpdateDraftPageNum, this,
                &CPaletteWidget::OnUpdateDraftPageNum);
        connect(socket, &CSocketControl::sigCourseVideoStatusChanged, m_coursePanel,
                &CCoursePanel::refreshVideoStatus);
    }

    // The panels' messages, colours and the course list's choices.
    const auto panelEvents = [this](auto* panel, int type) {
        using Panel = std::remove_pointer_t<decltype(panel)>;
        // The signal is taken from the argument's own class, so one lambda serves all the panel
        // classes. The tool number is captured because the signal carries only the message and the
        // select flag, not the tool it came from.
        connect(panel, &Panel::PaletteEventChanged, this,
                [this, type](const QString& json, bool select) { onPanelEvent(type, json, select); });
    };
    // data() is needed: the lambda strips a pointer from the argument's type to name the panel
    // class, which works only with a plain pointer.
    panelEvents(m_penPanel.data(), Pen);
    panelEvents(m_eraserPanel.data(), Eraser);
    panelEvents(m_polygonPanel.data(), Polygon);
    panelEvents(m_circlePanel.data(), Circle);
    panelEvents(m_linePanel.data(), Line);
    panelEvents(m_coordinatePanel.data(), Coordinate);
    panelEvents(m_textPanel.data(), Text);
    panelEvents(m_clearPanel.data(), Clear);
    connect(m_coursePanel, &CCoursePanel::CourseEventChanged, this, &CPaletteWidget::onCourseEvent);
    // The text panel tells its colour through curColor only.
    connect(m_penPanel, &CPenPanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);
    connect(m_polygonPanel, &CPolygonPanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);
    connect(m_linePanel, &CLinePanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);
    connect(m_coordinatePanel, &CCoordinatePanel::ColorChanged, this,
            &CPaletteWidget::OnColorChanged);
    connect(m_circlePanel, &CCirclePanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);

    // The popup's relays.
    connect(m_toolPanel, &CToolPanel::sigUserTimer, this, &CPaletteWidget::sigUserTimer);
    connect(m_toolPanel, &CToolPanel::sigShowCompetitiveAnswer, this,
            &CPaletteWidget::sigShowCompetitiveAnswer);
    connect(m_toolPanel, &CToolPanel::sigMarkKeyPoint, this, &CPaletteWidget::sigMarkKeyPoint);
    if (!m_classroom)
        connect(m_toolPanel, &CToolPanel::sigShowClassroomExamSetting, this,
                &CPaletteWidget::sigShowClassroomExamSetting);
    connect(m_toolPanel, &CToolPanel::sigShowFromAnswer, this,
            &CPaletteWidget::onPopupAskedForAnswerTool);
    connect(this, &CPaletteWidget::sigUpdateBtStatus, m_toolPanel, &CToolPanel::onUpdateBtStatus);
    connect(this, &CPaletteWidget::sigClassroomExamStatusChanged, this,
            &CPaletteWidget::onClassroomExamStatusChanged);
    // The bar listens to its own signal, so a state announced by setFormAnswerStatus comes back to
    // the slot that updates the popup and the busy look.
    connect(this, &CPaletteWidget::FormAnswerStatusChanged, this,
            &CPaletteWidget::onFormAnswerStatusChanged);
    connect(m_toolBarButton, &QPushButton::clicked, this, &CPaletteWidget::showToolPanel);
    connect(m_resourceButton, &QPushButton::clicked, this,
            &CPaletteWidget::onResourceButtonClicked);
    connectCourseControls();

    // Hovering, the page input's keys and the popup's and button's places.
    m_pageInput->installEventFilter(this);
    // A tool's button and its option panel share this filter. eventFilter maps either of them to
    // the same tool type, which is what keeps a panel open while the pointer rests on it.
    for (QPushButton* button : qAsConst(m_toolButtons)) button->installEventFilter(this);
    for (int type = Pen; type <= Clear; ++type)
        if (QWidget* panel = optionPanel(type)) panel->installEventFilter(this);
    m_coursePanel->installEventFilter(this);
    m_toolPanel->installEventFilter(this);
    m_toolBarButton->installEventFilter(this);
}

CPaletteWidget::~CPaletteWidget() {
    // The guide page is a child of the main window, so it would outlive the bar if it were not
    // released here.
    if (m_guidePage) m_guidePage->deleteLater();
    // Without a parent window the panels are this bar's.
    if (!m_owner) {
        // With a parent window the panels are its children and go with it. The popup is missing
        // from the list because it is a child of the bar in both cases.
        const QList<QWidget*> panels{m_penPanel,    m_polygonPanel, m_linePanel,
                                     m_coordinatePanel, m_textPanel, m_clearPanel,
                                     m_circlePanel, m_eraserPanel,  m_coursePanel};
        for (QWidget* panel : panels) delete panel;
    }
}

// Builds two halves in one row: the tools on the left, capped in width, and the controls on the
// right, which take the remaining space and are pushed to the right edge by the stretch. The order
// of the addWidget calls is the visible order. The popup and the option panels are created last
// and start hidden.
void CPaletteWidget::initUI() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 2, 0, 0);
    row->setSpacing(0);

    auto* left = new QWidget(this);
    // Ten tools of at most 50 pixels, without margins or spacing, fill exactly 500. An eleventh
    // row in kTools would need a larger limit to keep that width.
    left->setMaximumWidth(500);
    auto* tools = new QHBoxLayout(left);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    for (const ToolRow& tool : kTools) {
        // A tool with a colour must get a CPaletteButton here, because OnColorChanged looks for
        // that class and leaves other buttons alone.
        QPushButton* button =
            colourless(tool.type) ? new QPushButton(left) : new CPaletteButton(left);
        button->setObjectName(QStringLiteral("palette_tool_%1").arg(tool.type));
        button->setFont(VoClientGlobal::iconFont(22));
        button->setText(QString(QChar(tool.glyph)));
        button->setFixedHeight(50);
        button->setMinimumWidth(0);
        button->setMaximumWidth(50);
        // A click on a tool does not take the keyboard focus away from the widget that has it,
        // such as the page input.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        // This map ties a type to its button: it is read by type when a tool is selected and
        // searched by button in typeOfButton.
        m_toolButtons.insert(tool.type, button);
        tools->addWidget(button);
    }

    auto* right = new QWidget(this);
    right->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* controls = new QHBoxLayout(right);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(0);
    controls->setAlignment(Qt::AlignRight);

    m_toolBarButton = new CImageButton(right);
    m_toolBarButton->setObjectName(QStringLiteral("tool_bar_button"));
    m_toolBarButton->setLoadingFile(QLatin1String(kLoadingFile));
    m_toolBarButton->setText(tr("Tool Bar"));
    m_toolBarButton->setFocusPolicy(Qt::NoFocus);
    m_toolBarButton->setLoading(false);
    m_toolBarButton->setCursor(Qt::PointingHandCursor);
    m_toolBarButton->setFixedHeight(26);
    m_toolBarButton->setMinimumWidth(51);
    m_toolBarButton->setMaximumWidth(60);

    m_resourceButton = new QPushButton(QStringLiteral("资源库"), right);
    m_resourceButton->setObjectName(QStringLiteral("resource_library_button"));
    m_resourceButton->setFocusPolicy(Qt::NoFocus);
    m_resourceButton->setFixedHeight(26);
    m_resourceButton->setMinimumWidth(45);
    m_resourceButton->setMaximumWidth(54);

    const auto arrow = [right](ushort glyph) {
        auto* b = new QPushButton(QString(QChar(glyph)), right);
        b->setFont(VoClientGlobal::iconFont(15));
        b->setFixedSize(10, 20);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_lastPageButton = arrow(0xE6F4);
    m_lastPageButton->setObjectName(QStringLiteral("previous_page_button"));
    m_nextPageButton = arrow(0xE604);
    m_nextPageButton->setObjectName(QStringLiteral("next_page_button"));

    m_pageInput = new QLineEdit(QStringLiteral("1"), right);
    m_pageInput->setObjectName(QStringLiteral("page_input"));
    m_pageInput->setFixedHeight(26);
    m_pageInput->setMinimumWidth(15);
    m_pageInput->setMaximumWidth(32);
    m_pageInput->setAlignment(Qt::AlignCenter);
    // The range is set here as 1 to 100, independent of the total shown beside the input. The
    // validator is a child of the input and is deleted with it.
    m_pageInput->setValidator(new QIntValidator(1, 100, m_pageInput));

    m_pageTotalLabel = new QLabel(QStringLiteral("/ 1"), right);
    m_pageTotalLabel->setObjectName(QStringLiteral("page_total_label"));
    m_pageTotalLabel->setFixedSize(42, 30);

    const auto courseButton = [right](const QString& text, const char* name) {
        auto* b = new QPushButton(text, right);
        b->setObjectName(QLatin1String(name));
        b->setFixedHeight(26);
        b->setMinimumWidth(35);
        b->setMaximumWidth(56);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    m_orxButton = courseButton(QStringLiteral("ORX"), "orx_course_button");
    m_pptButton = courseButton(QStringLiteral("PPT"), "document_course_button");
    m_draftButton = courseButton(QStringLiteral("\u9ED1\u677F"), "draft_course_button");

    controls->addStretch();
    controls->addWidget(m_toolBarButton);
    controls->addSpacing(10);
    controls->addWidget(m_resourceButton);
    controls->addSpacing(13);
    controls->addWidget(m_lastPageButton);
    controls->addSpacing(10);
    controls->addWidget(m_pageInput);
    controls->addSpacing(2);
    controls->addWidget(m_pageTotalLabel);
    controls->addSpacing(6);
    controls->addWidget(m_nextPageButton);
    controls->addSpacing(13);
    // The self tutor has no learning-platform course to show.
    if (CKtVoCore::instance()->isSelfTutor())
        m_orxButton->hide();
    else
        controls->addWidget(m_orxButton);
    controls->addWidget(m_pptButton);
    controls->addWidget(m_draftButton);
    controls->addSpacing(10);

    row->addWidget(left);
    row->addWidget(right, 1);

    m_toolPanel = new CToolPanel(this);
    m_toolPanel->hide();
    initOptionPanels();
}

void CPaletteWidget::initOptionPanels() {
    // May be null; the panels then have no parent and the destructor has to delete them.
    QWidget* owner = m_owner;
    m_penPanel = new CPenPanel(owner);
    m_polygonPanel = new CPolygonPanel(owner);
    m_linePanel = new CLinePanel(owner);
    m_coordinatePanel = new CCoordinatePanel(owner);
    m_textPanel = new CTextPanel(owner);
    m_clearPanel = new CClearPanel(owner);
    m_circlePanel = new CCirclePanel(owner);
    m_eraserPanel = new CEraserPanel(owner);
    m_coursePanel = new CCoursePanel(owner);
    // An explicit hide() keeps a child widget from appearing together with its parent, and it
    // makes isHidden() true, which onHoverEnter requires before it opens a panel. The loop relies
    // on the types from Pen to Clear being consecutive numbers.
    for (int type = Pen; type <= Clear; ++type)
        if (QWidget* panel = optionPanel(type)) panel->hide();
    // The course panel belongs to no tool, so optionPanel() does not return it and the loop above
    // does not reach it.
    m_coursePanel->hide();
}

// Gives the widgets their first looks and makes the pen the current tool. It needs the buttons
// from initUI, and the constructor calls it before the panels are connected.
void CPaletteWidget::initStyle() {
    setObjectName(QStringLiteral("PaletteWidget"));
    setStyleSheet(QStringLiteral(
        "#PaletteWidget{background:rgb(51,51,51);border:0px;border-radius:0px;}"
        "QLabel#page_total_label{background:transparent;font-family:\"Microsoft YaHei\";"
        "font-size:14px;font-weight:500;color:rgb(215,215,215);}"));
    for (auto it = m_toolButtons.cbegin(); it != m_toolButtons.cend(); ++it) {
        it.value()->setStyleSheet(toolButtonSheet(false));
        const int type = it.key();
        // The type is copied into the lambda, so each button reports its own tool whatever the
        // loop variable becomes.
        connect(it.value(), &QPushButton::clicked, this, [this, type] { onToolButtonClicked(type); });
    }
    // The resource button starts disabled; setResourceLibraryEnabled turns it on when there is a
    // document or a video to show.
    setResourceLook(false);
    setArrowLooks(false, true);
    setPageInputEnabled(true);
    updateCourseTypeButtons();
    m_currentToolButton = m_toolButtons.value(Pen);
    m_currentToolButton->setStyleSheet(toolButtonSheet(true));
    // Set directly and not through setPaletteType, so the initial choice emits no
    // PaletteTypeChanged.
    m_paletteType = Pen;
}

QString CPaletteWidget::toolButtonSheet(bool selected) {
    // The hover rule repeats the normal colours, so the current tool does not change its look
    // under the pointer.
    if (selected)
        return QStringLiteral(
            "QPushButton{background:rgb(25,25,25);color:white;border:0px;border-radius:4px;}"
            "QPushButton:hover{background:rgb(25,25,25);color:white;border:0px;border-radius:4px;}");
    return QStringLiteral(
        "QPushButton{background:rgb(51,51,51);color:rgb(180,185,197);border:0px;}"
        "QPushButton:hover{background:rgb(37,37,47);color:rgb(180,185,197);border:0px;"
        "border-radius:4px;}");
}

QString CPaletteWidget::resourceButtonSheet(bool enabled) {
    if (enabled)
        return QStringLiteral(
            "QPushButton{background:rgb(92,92,92);color:rgba(255,255,255,0.8);"
            "font-family:\"Microsoft YaHei\";font-size:12px;border:0px;border-radius:4px;}"
            "QPushButton:hover{background:rgb(113,113,113);}");
    // There is no hover rule here, so a disabled button does not react to the pointer.
    return QStringLiteral(
        "QPushButton{background:rgb(72,72,72);color:rgb(89,89,89);"
        "font-family:\"Microsoft YaHei\";font-size:12px;border:0px;border-radius:4px;}");
}

void CPaletteWidget::paintEvent(QPaintEvent*) {
    // A QWidget subclass does not draw the background of its style sheet by itself; without this
    // call the #PaletteWidget background would be missing.
    PaletteLooks::paintStyledBackground(this);
}

void CPaletteWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Places on the screen mean something only once the bar is visible, so the first lines are
    // written here. moveEvent and eventFilter test isVisible() for the same reason.
    logToolBarButtonPlace();
    logToolPlaces();
}

// The window lays the bar out after it shows: its tools move with it.
void CPaletteWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) logToolPlaces();
}

// The demo's driver clicks the buttons where these lines say they are: one
// line a place.
void CPaletteWidget::logToolBarButtonPlace() {
    const QString place = placeText(m_toolBarButton);
    // The place of the tool bar button decides for both lines: while it is unchanged, neither is
    // written.
    if (place == m_loggedButtonPlace) return;
    m_loggedButtonPlace = place;
    qInfo().noquote() << QStringLiteral("tool bar button shown at %1").arg(place);
    qInfo().noquote() << QStringLiteral("resource library button at %1")
                             .arg(placeText(m_resourceButton));
}

void CPaletteWidget::logToolPlaces() {
    QStringList tools;
    for (const ToolRow& tool : kTools)
        tools << QStringLiteral("palette tool %1 at %2")
                     .arg(tool.type)
                     .arg(placeText(m_toolButtons.value(tool.type)));
    // The list is compared as a whole. If one button moves, the lines of all ten tools are written
    // again, so each write describes one complete layout.
    if (tools == m_loggedToolPlaces) return;
    m_loggedToolPlaces = tools;
    for (const QString& line : qAsConst(tools)) qInfo().noquote() << line;
}

// ---- Tools -------------------------------------------------------------

void CPaletteWidget::setPaletteType(int type) {
    // The field is set before the signal, so a receiver that asks the bar already gets the new
    // type. The signal is also emitted when the type stays the same.
    m_paletteType = type;
    emit PaletteTypeChanged(type);
}

// Returns null for Pointer, Select and unknown numbers, so callers have to test the result.
QWidget* CPaletteWidget::optionPanel(int type) const {
    switch (type) {
        case Pen: return m_penPanel;
        case Eraser: return m_eraserPanel;
        case Polygon: return m_polygonPanel;
        case Circle: return m_circlePanel;
        case Line: return m_linePanel;
        case Coordinate: return m_coordinatePanel;
        case Text: return m_textPanel;
        case Clear: return m_clearPanel;
        default: return nullptr;
    }
}

int CPaletteWidget::typeOfPanel(const QObject* panel) const {
    // The test of panel matters: optionPanel() can return null, and a null argument would
    // otherwise match it and be taken for a tool.
    for (int type = Pen; type <= Clear; ++type)
        if (panel && optionPanel(type) == panel) return type;
    return -1;
}

int CPaletteWidget::typeOfButton(const QObject* button) const {
    for (auto it = m_toolButtons.cbegin(); it != m_toolButtons.cend(); ++it)
        if (it.value() == button) return it.key();
    // Tells eventFilter that the object is not a tool button, so that it goes on to look among the
    // panels.
    return -1;
}

void CPaletteWidget::onToolButtonClicked(int type) {
    // The reset must come first, while m_paletteType still names the old tool. Going from Pen to
    // Eraser, it clears the colour on the Pen button; once the type was Eraser, OnColorChanged
    // would return early and the colour would stay. The highlight comes last because it needs both
    // the new type and the new button.
    resetToolButton();
    selectTool(type);
    m_currentToolButton = m_toolButtons.value(type);
    highlightToolButton();
}

void CPaletteWidget::resetToolButton() {
    if (m_currentToolButton) m_currentToolButton->setStyleSheet(toolButtonSheet(false));
    if (!colourless(m_paletteType)) OnColorChanged(QStringLiteral("transparent"));
}

void CPaletteWidget::selectTool(int type) {
    setPaletteType(type);
    // Pointer and Select have no option panel, so the bar writes their message itself, and a click
    // on Clear takes the same path. The other tools' messages are asked of their panels, which
    // know the options.
    if (type == Pointer || type == Select || type == Clear)
        GenPaletteMessage();
    else
        askPanelMessage(type);
    // Tracking happens here and not in onPanelEvent, so a tool chosen through its panel is not
    // counted as a click on its button.
    for (const ToolRow& tool : kTools)
        if (tool.type == type && tool.trackId)
            CTrackReporter::instance()->track(QLatin1String(tool.trackId),
                                              QStringLiteral("0090"));
}

// Expects m_currentToolButton and m_paletteType to name the same, new tool. Circle and Line first
// take the glyph of the kind chosen in their panel; then the tools with a colour get it back from
// the panel, since resetToolButton made it transparent when the tool was left.
void CPaletteWidget::highlightToolButton() {
    if (!m_currentToolButton) return;
    m_currentToolButton->setStyleSheet(toolButtonSheet(true));
    switch (m_paletteType) {
        case Circle: updateCircleIcon(); break;
        case Line: updateLineIcon(); break;
        default: break;
    }
    switch (m_paletteType) {
        case Pen:
        case Polygon:
        case Circle:
        case Line:
        case Coordinate:
        case Text: OnColorChanged(panelColour(m_paletteType)); break;
        default: break;
    }
}

void CPaletteWidget::updateCircleIcon() {
    QPushButton* button = m_toolButtons.value(Circle);
    if (!button || !m_circlePanel) return;
    const int kind = m_circlePanel->eclipseType();
    // Kinds count from 1 and rows from 0, so kind 3 reads row 2. When row() returns null, the
    // button keeps its present glyph.
    if (const PaletteMessage::Kind* k = PaletteMessage::row(PaletteMessage::kShapeKinds, kind - 1))
        button->setText(QString(QChar(k->glyph)));
}

void CPaletteWidget::updateLineIcon() {
    QPushButton* button = m_toolButtons.value(Line);
    if (!button || !m_linePanel) return;
    const int kind = m_linePanel->lineType();
    // The same step from a kind to its row as for the circle, but in the table of line kinds.
    if (const PaletteMessage::Kind* k = PaletteMessage::row(PaletteMessage::kLineKinds, kind - 1))
        button->setText(QString(QChar(k->glyph)));
}

// An empty string means that the tool has no colour or that its panel is gone.
QString CPaletteWidget::panelColour(int type) const {
    switch (type) {
        case Pen: return m_penPanel ? m_penPanel->curColor() : QString();
        case Polygon: return m_polygonPanel ? m_polygonPanel->curColor() : QString();
        case Circle: return m_circlePanel ? m_circlePanel->curColor() : QString();
        case Line: return m_linePanel ? m_linePanel->curColor() : QString();
        case Coordinate: return m_coordinatePanel ? m_coordinatePanel->curColor() : QString();
        case Text: return m_textPanel ? m_textPanel->curColor() : QString();
        default: return QString();
    }
}

void CPaletteWidget::askPanelMessage(int type) {
    switch (type) {
        case Pen:
            if (m_penPanel) m_penPanel->GenPaletteMessage(false);
            break;
        case Eraser:
            // Unlike the other panels, the eraser takes its radius as an argument; reading it back
            // from the panel keeps the size the user has set.
            if (m_eraserPanel) m_eraserPanel->GenPaletteMessage(m_eraserPanel->radius(), false);
            break;
        case Polygon:
            if (m_polygonPanel) m_polygonPanel->GenPaletteMessage(false);
            break;
        case Circle:
            if (m_circlePanel) m_circlePanel->GenPaletteMessage(false);
            break;
        case Line:
            if (m_linePanel) m_linePanel->GenPaletteMessage(false);
            break;
        case Coordinate:
            if (m_coordinatePanel) m_coordinatePanel->GenPaletteMessage(false);
            break;
        case Text:
            if (m_textPanel) m_textPanel->GenPaletteMessage(false);
            break;
        case Clear:
            if (m_clearPanel) m_clearPanel->GenPaletteMessage(false);
            break;
        default: break;
    }
}

void CPaletteWidget::onPanelEvent(int type, const QString& json, bool select) {
    // The message is forwarded in either case; the select flag decides only whether the tool also
    // becomes the current one.
    OnPaletteEventChanged(json);
    if (!select) return;
    // The same order as for a click on a button: with Line current and a choice made in the Circle
    // panel, the Line button is cleared under the type Line, and only then do the button and the
    // type change to Circle. The panel has sent its message already, so it is not asked again.
    resetToolButton();
    m_currentToolButton = m_toolButtons.value(type);
    setPaletteType(type);
    highlightToolButton();
}

void CPaletteWidget::OnPaletteEventChanged(QString json) {
    qDebug().noquote() << "in CPaletteWidget OnPaletteEventChanged, forward msg:" << json;
    // The text passes unchanged, under the same event name that GenPaletteMessage uses, so
    // receivers need not know which of the two wrote it.
    emit sendPaletteMessage(QStringLiteral("PALETTE_EVENT"), json);
}

void CPaletteWidget::GenPaletteMessage() {
    // Pointer gives the type "point" and Select gives "select_shape"; for other tools the map
    // stays empty and is sent like that.
    QVariantMap keys;
    if (m_paletteType == Pointer)
        keys.insert(QStringLiteral("type"), QStringLiteral("point"));
    else if (m_paletteType == Select)
        keys.insert(QStringLiteral("type"), QStringLiteral("select_shape"));
    qDebug().noquote() << "GenPaletteMessage" << PaletteMessage::text(keys);
    emit sendPaletteMessage(QStringLiteral("PALETTE_EVENT"),
                            PaletteMessage::text(keys, PaletteMessage::Form::Indented));
}

void CPaletteWidget::OnColorChanged(QString colour) {
    // The colour goes to the current button, whichever panel sent it. A plain push button cannot
    // show one, so the colourless tools return here.
    if (colourless(m_paletteType) || !m_currentToolButton) return;
    if (auto* button = qobject_cast<CPaletteButton*>(m_currentToolButton.data()))
        button->setColor(colour);
}

void CPaletteWidget::onGetCurrentPaletteMsg() {
    // Repeats the current tool's message without changing the selection or tracking a click. Clear
    // lies within this range, so here its panel is asked, unlike in selectTool.
    if (m_paletteType >= Pen && m_paletteType <= Clear)
        askPanelMessage(m_paletteType);
    else
        GenPaletteMessage();
}

// ---- Hovering ----------------------------------------------------------

void CPaletteWidget::showOptionPanel(int type, bool show) {
    // The tool's button is the anchor the panel is shown against. Pen, Polygon and Text go through
    // showAt and the others through showPanel, with the same three arguments; hiding takes this
    // path too, with show false.
    QWidget* anchor = m_toolButtons.value(type);
    QWidget* owner = m_owner;
    switch (type) {
        case Pen:
            if (m_penPanel) m_penPanel->showAt(anchor, owner, show);
            break;
        case Polygon:
            if (m_polygonPanel) m_polygonPanel->showAt(anchor, owner, show);
            break;
        case Text:
            if (m_textPanel) m_textPanel->showAt(anchor, owner, show);
            break;
        case Eraser:
            if (m_eraserPanel) m_eraserPanel->showPanel(anchor, owner, show);
            break;
        case Circle:
            if (m_circlePanel) m_circlePanel->showPanel(anchor, owner, show);
            break;
        case Line:
            if (m_linePanel) m_linePanel->showPanel(anchor, owner, show);
            break;
        case Coordinate:
            if (m_coordinatePanel) m_coordinatePanel->showPanel(anchor, owner, show);
            break;
        case Clear:
            if (m_clearPanel) m_clearPanel->showPanel(anchor, owner, show);
            break;
        default: break;
    }
}

void CPaletteWidget::onHoverEnter(int type) {
    // Any waiting hide is cancelled first, also when the pointer has only moved from the button to
    // its open panel; the return below then leaves that panel as it is.
    m_panelHideTimer.stop();
    m_pendingHide = nullptr;
    QWidget* panel = optionPanel(type);
    if (!panel || !panel->isHidden()) return;
    // Only one option panel stays open: entering Line while the Pen panel is shown hides that
    // panel at once, without waiting for the timer that was just stopped.
    if (m_shownPanel && m_shownPanel != panel) {
        const int shownType = typeOfPanel(m_shownPanel);
        if (shownType > 0)
            showOptionPanel(shownType, false);
        else
            m_shownPanel->hide();
    }
    m_shownPanel = nullptr;
    showOptionPanel(type, true);
    m_shownPanel = panel;
}

void CPaletteWidget::onHoverLeave(int type) {
    // The panel is remembered and not the type, so a tool without a panel leaves null here and
    // starts no timer.
    m_pendingHide = optionPanel(type);
    if (m_pendingHide) m_panelHideTimer.start();
}

void CPaletteWidget::onPanelHideTimeout() {
    // typeOfPanel gives -1 for a null panel, so nothing is hidden if the panel has gone in the
    // meantime.
    const int type = typeOfPanel(m_pendingHide);
    m_pendingHide = nullptr;
    if (type > 0) showOptionPanel(type, false);
}

bool CPaletteWidget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type kind = event->type();
    if (watched == m_pageInput) {
        // The page input is the one place where an event can be swallowed; filterPageInput returns
        // true when it has dealt with the key or other event itself.
        if (filterPageInput(event)) return true;
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_toolPanel) {
        // The popup stands above its button, so its height decides its top edge and each resize
        // has to place it again.
        if ((kind == QEvent::Show || kind == QEvent::Resize) && m_toolPanel->isVisible())
            placeToolPanel();
        else if (kind == QEvent::Hide)
            m_loggedPanelPlace.clear();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_toolBarButton) {
        if ((kind == QEvent::Move || kind == QEvent::Resize) && isVisible())
            logToolBarButtonPlace();
        return QWidget::eventFilter(watched, event);
    }
    if ((kind == QEvent::Move || kind == QEvent::Resize) && isVisible() &&
        typeOfButton(watched) >= 0) {
        logToolPlaces();
        return QWidget::eventFilter(watched, event);
    }
    if (kind == QEvent::Enter || kind == QEvent::Leave) {
        // The button is looked up first and the panel second; both give the same type, so hovering
        // treats them as one area. The course panel and other watched objects give -1 and pass by.
        int type = typeOfButton(watched);
        if (type < 0) type = typeOfPanel(watched);
        if (type >= Pen) {
            if (kind == QEvent::Enter)
                onHoverEnter(type);
            else
                onHoverLeave(type);
        }
    }
    // The base class returns false here, so the watched widget still receives its event.
    return QWidget::eventFilter(watched, event);
}

// ---- The Tool Bar popup and its guide ----------------------------------

CToolPanel* CPaletteWidget::toolPanel() const {
    return m_toolPanel.data();
}

CPenPanel* CPaletteWidget::penPanel() const { return m_penPanel; }
CPolygonPanel* CPaletteWidget::polygonPanel() const { return m_polygonPanel; }
CLinePanel* CPaletteWidget::linePanel() const { return m_linePanel; }
CCoordinatePanel* CPaletteWidget::coordinatePanel() const { return m_coordinatePanel; }
CTextPanel* CPaletteWidget::textPanel() const { return m_textPanel; }
CClearPanel* CPaletteWidget::clearPanel() const { return m_clearPanel; }
CCirclePanel* CPaletteWidget::circlePanel() const { return m_circlePanel; }
CEraserPanel* CPaletteWidget::eraserPanel() const { return m_eraserPanel; }
CCoursePanel* CPaletteWidget::coursePanel() const { return m_coursePanel; }
// Null before the guide is first shown and again after closeToolBarGuide.
CGuidePageWidget* CPaletteWidget::guidePage() const { return m_guidePage; }

void CPaletteWidget::placeToolPanel() {
    if (!m_toolPanel || !m_toolBarButton) return;
    const QPoint at = m_toolBarButton->mapToGlobal(QPoint(0, 0));
    // The popup sits 6 pixels above the button and starts 5 pixels to its left. With the button at
    // 400,700 and a popup 120 high, the place is 395,574, and the popup's lower edge is at 694.
    const QPoint place(at.x() - 5, at.y() - m_toolPanel->height() - 6);
    // eventFilter calls this on every show and resize, so the popup is moved only when the place
    // really differs.
    if (m_toolPanel->pos() != place) m_toolPanel->move(place);
    // The demo's driver finds the popup's buttons from this line.
    const QString shown = placeText(m_toolPanel);
    if (m_toolPanel->isVisible() && shown != m_loggedPanelPlace) {
        // Stored before the lines are written; the same place and size are not logged twice during
        // one showing.
        m_loggedPanelPlace = shown;
        qInfo().noquote() << QStringLiteral("tool panel shown at %1").arg(shown);
        // Its buttons by type (red packets: 5).
        for (int type = CToolPanel::Roster; type <= CToolPanel::VideoPK; ++type) {
            QWidget* button = m_toolPanel->button(type);
            // A type can have no button, or one that is not offered at present; neither gets a
            // line.
            if (button && m_toolPanel->isButtonShown(type))
                qInfo().noquote()
                    << QStringLiteral("tool panel button %1 at %2").arg(type).arg(placeText(button));
        }
    }
}

void CPaletteWidget::showToolPanel() {
    if (!m_toolPanel) return;
    // The size has to be settled first, because the place is worked out from the popup's height.
    m_toolPanel->adjustSize();
    // A click while the popup is open does not close it but only puts it back in its place.
    if (m_toolPanel->isVisible()) {
        placeToolPanel();
        return;
    }
    // Placed once more, and logged, as it shows.
    const QPoint at = m_toolBarButton->mapToGlobal(QPoint(0, 0));
    m_toolPanel->move(at.x() - 5, at.y() - m_toolPanel->height() - 6);
    m_toolPanel->show();
}

void CPaletteWidget::closeToolPanel() {
    if (m_toolPanel) m_toolPanel->hide();
}

void CPaletteWidget::showToolBarGuide() {
    if (!m_toolBarButton) return;
    // The page is created once and keeps the points measured at that time; closeToolBarGuide drops
    // it, so the next call measures the button again.
    if (!m_guidePage) {
        // Without a main window there is no parent for the page, and the call ends without showing
        // anything.
        if (auto* main = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow())) {
            const QPoint topLeft = m_toolBarButton->mapToGlobal(QPoint(0, 0));
            const QPoint topCentre = topLeft + QPoint(m_toolBarButton->width() / 2, 0);
            m_guidePage = new CGuidePageWidget({topCentre, topLeft}, main);
        }
    }
    if (m_guidePage) {
        m_guidePage->startGuide();
        m_guidePage->show();
    }
}

void CPaletteWidget::closeToolBarGuide() {
    if (!m_guidePage) return;
    m_guidePage->close();
    m_guidePage->deleteLater();
    // The object lives on until the event loop deletes it, so the pointer is cleared at once to
    // keep later calls from using a page that is on its way out.
    m_guidePage = nullptr;
}

// ---- The popup's state -------------------------------------------------

void CPaletteWidget::closeRedPacketsDialog() {
    if (m_toolPanel) m_toolPanel->closeRedPacketsDialog();
}

void CPaletteWidget::updateRandomSelectionTip() {
    if (m_toolPanel) m_toolPanel->updateChooseButton();
}

void CPaletteWidget::clearAnswerToolTip() {
    if (m_toolPanel) m_toolPanel->updateAnswerButton();
}

void CPaletteWidget::setGroupRoomConnecting(bool connecting) {
    if (!m_toolPanel) return;
    // The popup is told the new state before it refreshes its buttons. The busy look that follows
    // does not use the argument: it asks CGroupRoomManager, which must therefore be up to date
    // before this call.
    m_toolPanel->setGroupRoomState(connecting);
    m_toolPanel->onUpdateBtStatus();
    updateToolBarButton();
}

void CPaletteWidget::setSelfStudying(bool studying) {
    if (!m_toolPanel) return;
    // The same sequence as for the group room; here the busy look depends on CStudyRoomManager.
    m_toolPanel->setStudyRoomState(studying);
    m_toolPanel->onUpdateBtStatus();
    updateToolBarButton();
}

void CPaletteWidget::setVideoPKRunning(bool running) {
    if (!m_toolPanel) return;
    // The busy look asks CVideoPKManager::isPKMode() and not this argument, so the manager has to
    // change first.
    m_toolPanel->setPKState(running);
    m_toolPanel->onUpdateBtStatus();
    updateToolBarButton();
}

void CPaletteWidget::updateAnswerToolState(bool enabled) {
    if (!m_toolPanel) return;
    // The answer state itself stays as it is; only the second argument and the roster button
    // follow enabled.
    m_toolPanel->setAnswerState(static_cast<int>(m_formAnswerStatus), enabled);
    m_toolPanel->setRosterEnabled(enabled);
}

void CPaletteWidget::setFormAnswerStatus(AnswerState state) {
    // Stored before the signal, so that receivers reading the bar's state find the new value.
    m_formAnswerStatus = state;
    emit FormAnswerStatusChanged(state);
}

void CPaletteWidget::onFormAnswerStatusChanged(AnswerState state) {
    if (!m_toolPanel) return;
    // Results arriving while no question ran are not the bar's.
    if (m_formAnswerStatus == AnswerState::IDLE && state == AnswerState::ENDED) return;
    m_formAnswerStatus = state;
    m_toolPanel->setAnswerState(static_cast<int>(state), true);
    updateToolBarButton();
}

void CPaletteWidget::onUpdateAnswerBtnStatus() {
    if (!m_toolPanel) return;
    // Refreshes the answer button and then hands the popup the stored state again; no signal is
    // emitted, since the state has not changed.
    m_toolPanel->updateAnswerButton();
    m_toolPanel->setAnswerState(static_cast<int>(m_formAnswerStatus), true);
}

void CPaletteWidget::onClassroomExamStatusChanged() {
    if (!m_toolPanel) return;
    m_toolPanel->onUpdateBtStatus();
    const int status = CKtVoCore::instance()->m_classroomExam.status;
    // The popup counts an exam as on for the statuses 0 and 1; a status of 2, for example, turns
    // that state off.
    m_toolPanel->setExamState(status == 0 || status == 1);
    updateToolBarButton();
}

void CPaletteWidget::onPopupAskedForAnswerTool() {
    // The request is refused only if a question is running and its result is visible as well; in
    // that case the user gets a toast over the main window. Otherwise it is passed on as
    // sigShowFromAnswer.
    if (m_formAnswerStatus == AnswerState::ANSWERING &&
        CAnswerMachineManager::instance()->isAnswerResultVisible()) {
        CToastMessage::showToast(tr("Currently in the answering"), 1,
                                 qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow()), 3000);
        return;
    }
    emit sigShowFromAnswer();
}

void CPaletteWidget::updateToolBarButton() {
    if (!m_toolBarButton) return;
    // The exam, the answer state, the group room, the study room and the video PK are read afresh
    // at each call and judged together by toolBarBusy, so one of them ending does not clear the
    // busy look while another is still on. Nothing is watched from here: code that changes one of
    // these states has to call this method.
    PaletteRules::Busy busy;
    busy.examStatus = CKtVoCore::instance()->m_classroomExam.status;
    busy.answerState = static_cast<int>(m_formAnswerStatus);
    busy.drillRoom = CGroupRoomManager::instance()->isInDrillRoom();
    busy.studyRoom = CStudyRoomManager::instance()->isStudyRoomStarted();
    busy.pkMode = CVideoPKManager::instance()->isPKMode();
    const bool loading = PaletteRules::toolBarBusy(busy);
    m_toolBarButton->setFixedHeight(26);
    // The busy look gets 20 pixels more at both limits, 65 to 74 instead of 45 to 54.
    m_toolBarButton->setMinimumWidth(loading ? 65 : 45);
    m_toolBarButton->setMaximumWidth(loading ? 74 : 54);
    m_toolBarButton->setLoading(loading);
}

// ---- The resource library ----------------------------------------------

void CPaletteWidget::setResourceLook(bool enabled) {
    // The flag, the enabled state, the cursor and the sheet change together here, so what the
    // button shows matches what onResourceButtonClicked accepts.
    m_resourceEnabled = enabled;
    m_resourceButton->setEnabled(enabled);
    m_resourceButton->setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    m_resourceButton->setStyleSheet(resourceButtonSheet(enabled));
}

void CPaletteWidget::setResourceLibraryEnabled(bool locked) {
    const CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    // The argument is a lock, so true disables the button. Unlocked with no documents and one
    // video, 0 + 1 is above 0 and the button is enabled; locked, it stays off however many there
    // are.
    setResourceLook(!locked && ware.documents.size() + ware.videos.size() > 0);
}

void CPaletteWidget::onResourceButtonClicked() {
    if (!m_resourceEnabled || !m_coursePanel) return;
    // The course panel is anchored to this button and always asked to show, so a second click does
    // not close it.
    m_coursePanel->showPanel(m_resourceButton, m_owner, true);
}
