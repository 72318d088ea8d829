// The ticket result dialog (declared with the shell's other device-check
// windows in devicecheckforms.h).
#include "api/ktnetworkrequest.h"
#include "devicecheckforms.h"
#include "helppageparts.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"
#include "toastlabel.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const int kTicketTitleStrip = 49;  // the height by which the dialog is dragged

// The # selectors match the object names set in initUi and in the tables below. Renaming a widget
// in one place alone drops its styling without any error.
const char kTicketDialogStyle[] =
    "QWidget#content_view{background:white;border-radius:8px;}"
    "QLabel#title_label{font-size:18px;font-weight:bold;color:#333333;}"
    "QPushButton#close_button{border:none;background:transparent;color:#999999;}"
    "QLabel#head_separator{min-height:1px;max-height:1px;background:#EEEEEE;}"
    "QWidget#work_order_info_widget{background:#F6F7F8;border-radius:6px;}"
    "QWidget#work_order_info_widget QLabel{font-size:14px;color:#666666;}"
    "QLabel#handle_result_title,QLabel#evaluate_title{font-size:16px;color:#333333;}"
    "QScrollArea#option_area,QWidget#option_widget{background:transparent;border:none;}"
    "QRadioButton{font-size:14px;color:#333333;}"
    "QPushButton#submit_button{background:#EF4C4F;color:white;font-size:16px;border:none;"
    "border-radius:22px;}"
    "QPushButton#submit_button:disabled{background:rgba(239,76,79,77);}";

// The built-in options, used while the service offers none; 4 is not one.
struct BuiltInOption {
    // Becomes the button's id in m_resultGroup and is what submit sends: choosing the last option
    // sends 5, not its position 4.
    int id;
    const char* objectName;
    // Source text, merely marked for translation here; initUi passes it to tr(). The context given
    // in the macro has to stay the class name for that lookup to succeed.
    const char* text;
};
const BuiltInOption kBuiltInOptions[] = {
    {1, "solved_option", QT_TRANSLATE_NOOP("FormFeedbackResult", "Solved")},
    {2, "external_option",
     QT_TRANSLATE_NOOP("FormFeedbackResult",
                       "External reasons cannot be solved remotely (network, hardware, etc.)")},
    {3, "unsolved_option",
     QT_TRANSLATE_NOOP("FormFeedbackResult", "Unresolved, the problem still exists")},
    {5, "unsolved_button",
     QT_TRANSLATE_NOOP("FormFeedbackResult", "False positives, no exceptions")},
};

QLabel* ticketLabel(const QString& objectName, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    // Texts from the service are shown as they are, never as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}
}  // namespace

FormFeedbackResult::FormFeedbackResult(int ticketId, QWidget* parent)
    : CommonDialog(parent, Qt::FramelessWindowHint | Qt::Tool), m_ticketId(ticketId) {
    // Closing the dialog also deletes it, so it has to be created with new, and a plain pointer to
    // it must not be used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to run before the connections below, which use the button group, the rating widget and
    // the submit button it creates.
    initUi();
    setStyleSheet(QLatin1String(kTicketDialogStyle));
    setFixedSize(540, 486);
    // Without a request object the dialog still opens, but its ticket details stay empty and
    // submit does nothing.
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        connect(api, &CKtNetworkRequest::sigUnconfirmTickets, this,
                &FormFeedbackResult::onUnconfirmTickets);
    // Submitting needs both a chosen option and a score, and -1 means no score yet. Each of these
    // two handlers tests the other half, since its own has just been supplied. The first option is
    // checked from the start and setChecked does not emit idClicked, so usually the first rating
    // is what enables the button.
    connect(m_resultGroup, &QButtonGroup::idClicked, this,
            [this] { m_submitButton->setEnabled(m_serviceEvaluate->score() != -1); });
    connect(m_serviceEvaluate, &CWorkOrderServiceEvaluate::sigServiceEvaluated, this,
            [this] { m_submitButton->setEnabled(m_resultGroup->checkedButton() != nullptr); });
    // Not disabled after a click: each click sends one confirmation.
    connect(m_submitButton, &QPushButton::clicked, this, &FormFeedbackResult::submit);
}

// Builds the dialog from top to bottom: title row, ticket details, result options, rating and
// submit button. The options are read once here, so a dialog already open does not follow later
// changes to the list.
void FormFeedbackResult::initUi() {
    auto* outer = new QVBoxLayout(contentWidget());
    outer->setContentsMargins(0, 0, 0, 0);
    m_contentView = new QWidget(contentWidget());
    m_contentView->setObjectName(QStringLiteral("content_view"));
    // Has the style sheet's white rounded background painted on this plain container.
    m_contentView->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_contentView);

    auto* layout = new QVBoxLayout(m_contentView);
    layout->setContentsMargins(10, 10, 10, 20);
    layout->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch();
    titleRow->addWidget(
        ticketLabel(QStringLiteral("title_label"), tr("Confirm Result"), m_contentView));
    titleRow->addStretch();
    QPushButton* close = HelpPageParts::glyphButton("close_button", 0xE653, 16, m_contentView);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    titleRow->addWidget(close);
    layout->addLayout(titleRow);
    layout->addWidget(HelpPageParts::separatorLine("head_separator", m_contentView));

    auto* info = new QWidget(m_contentView);
    info->setObjectName(QStringLiteral("work_order_info_widget"));
    info->setAttribute(Qt::WA_StyledBackground);
    info->setFixedSize(500, 96);
    auto* infoRows = new QVBoxLayout(info);
    auto* row1 = new QHBoxLayout;
    row1->setSpacing(0);
    row1->addWidget(
        ticketLabel(QStringLiteral("handle_title_left"), tr("You applied for help at "), info));
    // This label and the two below it start empty; showTicketInfo fills them once a ticket list
    // containing this ticket arrives.
    m_createTimeLabel = ticketLabel(QStringLiteral("create_time"), QString(), info);
    row1->addWidget(m_createTimeLabel);
    row1->addWidget(
        ticketLabel(QStringLiteral("handle_title_right"), tr(" and reported that"), info));
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(0);
    row2->addWidget(ticketLabel(QStringLiteral("question_type"), tr("Question Type: "), info));
    m_questionTypeLabel = ticketLabel(QStringLiteral("question_type_info"), QString(), info);
    row2->addWidget(m_questionTypeLabel);
    row2->addStretch();
    auto* row3 = new QHBoxLayout;
    row3->setSpacing(0);
    row3->addWidget(ticketLabel(QStringLiteral("handle_result"), tr("Handle Result: "), info));
    m_handleResultLabel = ticketLabel(QStringLiteral("handle_result_info"), QString(), info);
    row3->addWidget(m_handleResultLabel);
    row3->addStretch();
    infoRows->addLayout(row1);
    infoRows->addLayout(row2);
    infoRows->addLayout(row3);
    layout->addWidget(info, 0, Qt::AlignHCenter);

    auto* area = new QScrollArea(m_contentView);
    area->setObjectName(QStringLiteral("option_area"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the inner widget follow the size of the area, so that the option rows use its full
    // width.
    area->setWidgetResizable(true);
    auto* options = new QWidget(area);
    options->setObjectName(QStringLiteral("option_widget"));
    auto* optionRows = new QVBoxLayout(options);
    optionRows->setContentsMargins(10, 0, 10, 0);
    optionRows->addWidget(ticketLabel(QStringLiteral("handle_result_title"),
                                      tr("1.Please select the result"), options));
    optionRows->addSpacing(4);
    // Must exist before the first addOption call, which adds its button to this group.
    m_resultGroup = new QButtonGroup(this);
    m_resultGroup->setExclusive(true);
    const QList<ConfirmCategoryInfo>& categories = CKtVoCore::instance()->m_confirmCategories;
    // Options from the service replace the built-in ones entirely; the two sets are never mixed.
    // In both cases the first entry is preselected.
    if (categories.isEmpty()) {
        for (const BuiltInOption& option : kBuiltInOptions)
            addOption(optionRows, option.id, QLatin1String(option.objectName), tr(option.text),
                      option.id == kBuiltInOptions[0].id);
    } else {
        bool first = true;
        for (const ConfirmCategoryInfo& category : categories) {
            addOption(optionRows, category.id, QStringLiteral("option_item"), category.name, first);
            first = false;
        }
    }
    optionRows->addStretch();
    area->setWidget(options);
    // The stretch factor gives the options the spare height of the fixed-size dialog; a longer
    // list scrolls inside the area.
    layout->addWidget(area, 1);

    layout->addWidget(ticketLabel(QStringLiteral("evaluate_title"),
                                  tr("2.Please rate this staff service"), m_contentView));
    m_serviceEvaluate = new CWorkOrderServiceEvaluate(m_contentView);
    m_serviceEvaluate->setObjectName(QStringLiteral("service_evaluate"));
    m_serviceEvaluate->setFixedHeight(40);
    // Scores run from 1 to 5, so -1 cannot be confused with a real rating.
    m_serviceEvaluate->setScoreRange(1, 5);
    m_serviceEvaluate->initButtons();
    layout->addWidget(m_serviceEvaluate);

    layout->addStretch();
    m_submitButton = new QPushButton(tr("Submit"), m_contentView);
    m_submitButton->setObjectName(QStringLiteral("submit_button"));
    m_submitButton->setFixedSize(200, 44);
    m_submitButton->setFlat(true);
    m_submitButton->setFocusPolicy(Qt::NoFocus);
    m_submitButton->setCursor(Qt::PointingHandCursor);
    // Stays off until one of the two handlers in the constructor finds both an option and a score.
    m_submitButton->setEnabled(false);
    layout->addWidget(m_submitButton, 0, Qt::AlignHCenter);
}

void FormFeedbackResult::addOption(QLayout* layout, int id, const QString& objectName,
                                   const QString& text, bool checked) {
    // A radio button shows its text plainly: markup from the service stays text.
    auto* option = new QRadioButton(text, layout->parentWidget());
    option->setObjectName(objectName);
    option->setFocusPolicy(Qt::NoFocus);
    option->setCursor(Qt::PointingHandCursor);
    option->setCheckable(true);
    option->setChecked(checked);
    // The id given here comes back from checkedId() in submit, so a service category is confirmed
    // by its own id whatever its place in the list.
    m_resultGroup->addButton(option, id);
    layout->addWidget(option);
}

void FormFeedbackResult::submit() {
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    if (!api) return;
    // The button is enabled only with an option checked and a score given, so neither value is the
    // -1 that stands for none. The SLOT text is matched by name and argument types at run time:
    // changing the handler's signature without changing it here still compiles, but the answer no
    // longer arrives.
    api->confirmTicket(
        m_resultGroup->checkedId(), m_serviceEvaluate->score(), m_ticketId, this,
        SLOT(onRequestConfirmTicketFinished(const KtVoCore::Request&, const KtVoCore::Response&)));
}

void FormFeedbackResult::onRequestConfirmTicketFinished(const KtVoCore::Request& request,
                                                        const KtVoCore::Response& response) {
    // Closes on success and failure alike. WA_DeleteOnClose deletes through the event loop, so the
    // object is still valid for the rest of this function.
    close();
    if (response.code() == 0) {
        // The toast is given the main window because this dialog is on its way out.
        QWidget* window = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
        CToastLabel::showToast(tr("Submit success"), window, 2000, QString());
        return;
    }
    // The address carries the access token.
    qDebug().noquote() << "FormFeedbackResult::onRequestConfirmTicketFinished"
                       << KtVoCore::redactAccessToken(request.url())
                       << KtVoCore::logExcerpt(response.message());
}

// Picks this dialog's ticket out of the whole list and stops at the first match. A list without it
// leaves the labels as they are.
void FormFeedbackResult::onUnconfirmTickets(const QList<UnconfirmTicketInfo>& tickets) {
    for (const UnconfirmTicketInfo& ticket : tickets) {
        // -1 is "no ticket", never a match, even for a dialog made with -1.
        if (ticket.ticketId != -1 && ticket.ticketId == m_ticketId) {
            showTicketInfo(ticket);
            return;
        }
    }
}

// Spaces and line breaks around the texts are cut, so " Network \n" shows as "Network" and the
// rows keep their fixed wording directly beside it.
void FormFeedbackResult::showTicketInfo(const UnconfirmTicketInfo& ticket) {
    m_createTimeLabel->setText(ticket.createTime.trimmed());
    m_questionTypeLabel->setText(ticket.categoryName.trimmed());
    m_handleResultLabel->setText(ticket.resultName.trimmed());
}

void FormFeedbackResult::showEvent(QShowEvent* event) {
    CommonDialog::showEvent(event);
    // Where its controls show: a support log reader, and the demo's driver, finds them.
    const QString who = QStringLiteral("ticket dialog");
    HelpPageParts::logPlaces(this, {QStringLiteral("close_button"), QStringLiteral("submit_button")},
                             who);
    HelpPageParts::logGroupPlaces(m_resultGroup, who + QStringLiteral(" option"));
    HelpPageParts::logGroupPlaces(m_serviceEvaluate->buttonGroup(), who + QStringLiteral(" score"));
}

// Starts a drag when the left button goes down in the title strip. Other buttons end here and are
// not passed on to CommonDialog.
void FormFeedbackResult::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = mapFromGlobal(event->globalPos());
    // The strip covers y from 0 to 48: a press at y 30 starts a drag, one at y 49 does not.
    if (QRect(0, 0, width(), kTicketTitleStrip).contains(at)) {
        setCursor(Qt::OpenHandCursor);
        m_dragging = true;
        m_dragOffset = at;
    }
    CommonDialog::mousePressEvent(event);
}

void FormFeedbackResult::mouseMoveEvent(QMouseEvent* event) {
    // Tests where the press happened, not where the cursor is now, so a fast drag goes on after
    // the cursor has left the strip.
    if (!m_dragging || !QRect(0, 0, width(), kTicketTitleStrip).contains(m_dragOffset) ||
        isMaximized())
        return;
    setCursor(Qt::ClosedHandCursor);
    // The press point stays under the cursor.
    move(pos() + (mapFromGlobal(event->globalPos()) - m_dragOffset));
}

// Releasing any button ends the drag, and the arrow replaces the hand cursor set while pressing or
// moving.
void FormFeedbackResult::mouseReleaseEvent(QMouseEvent* event) {
    setCursor(Qt::ArrowCursor);
    m_dragging = false;
    m_dragOffset = QPoint(0, 0);
    CommonDialog::mouseReleaseEvent(event);
}
