/*
 * Builds one row of a correcting list and switches it between judging and viewing. The constructor
 * creates the judge buttons and the result marks side by side in the same layout, and
 * setCorrectionResult() decides from the session's state which of them is visible. The answer goes
 * into a text edit whose document replaces the resources it will not load, while the keys go into
 * a plain-text label. A judgement travels out in two ways: as toggled signals while the user
 * clicks, and through correctionResult(), which reads the buttons on demand.
 */
#include "ccorrectingdatalistitem.h"

#include "commonlabel.h"
#include "examwidgets.h"
#include "quizbuttons.h"
#include "session/ktvocore.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A student's answer is student input: its document reads no file, qrc or
// network address (a device path would freeze the teacher's client, a local
// file would be read). Only pictures inlined as data: addresses draw; any
// other resource is an empty stand-in, so Qt never falls back to the file.
class CorrectingAnswerDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
            const QVariant inlined = QTextDocument::loadResource(type, name);
            const bool picture =
                inlined.userType() == QMetaType::QPixmap || inlined.userType() == QMetaType::QImage;
            if (type != ImageResource || picture) return inlined;
        }
        if (type == ImageResource) {
            // A new QImage has uninitialised pixels, so it must be filled before it can serve as
            // an invisible picture.
            QImage none(1, 1, QImage::Format_ARGB32);
            none.fill(Qt::transparent);
            return none;
        }
        // For a style sheet, a single space is content without any rules.
        return QByteArray(" ");
    }
};

// The # selectors match the object names set in the constructor and in initCorrectWidget().
// Renaming a widget in one place only drops its style without an error. The judge buttons get
// their colours from the :checked state, so no code recolours them.
const char* const kCorrectingRowStyle =
    "CCorrectingDataListItem{background:transparent;}"
    "QLabel{background:transparent;}"
    "QLabel#index_label{min-width:18px;max-width:18px;padding-top:7px;"
    "font-family:\"Microsoft YaHei\";font-size:14px;color:rgba(255, 255, 255, 0.5);}"
    "QTextEdit#correct_text{min-width:400px;min-height:36px;max-height:80px;border:none;"
    "border-radius:4px;background:rgba(0, 0, 0, 0.19);font-family:\"Microsoft YaHei\";"
    "font-size:14px;font-weight:500;color:#FFFFFF;}"
    "QLabel#answer_content{min-width:280px;max-width:280px;font-family:\"Microsoft YaHei\";"
    "font-size:14px;font-weight:500;color:rgba(255, 255, 255, 0.5);}"
    "QWidget#correct_widget{min-width:120px;max-width:120px;min-height:25px;max-height:25px;"
    "background:transparent;}"
    "QPushButton#right_button,QPushButton#wrong_button,QPushButton#part_right_button{"
    "min-width:24px;max-width:24px;min-height:24px;max-height:24px;padding:0px;border:none;"
    "border-radius:12px;background:rgb(106, 106, 106);color:rgba(255, 255, 255, 0.5);}"
    "QPushButton#right_button:checked{background:#E7FBEF;color:#44D27D;}"
    "QPushButton#wrong_button:checked{background:#FFF1F1;color:#EF4C4F;}"
    "QPushButton#part_right_button:checked{background:#FFF7EC;color:#FF9B1A;}"
    "QLabel#right_label,QLabel#wrong_label,QLabel#part_right_label{min-width:25px;"
    "max-width:25px;min-height:25px;max-height:25px;}"
    "QLabel#right_label{color:#44D27D;}"
    "QLabel#wrong_label{color:#EF4C4F;}"
    "QLabel#part_right_label{color:#FF9B1A;}"
    "QLabel#not_correct_label{font-family:\"Microsoft YaHei\";font-size:14px;font-weight:500;"
    "color:rgba(255, 255, 255, 0.5);}";

}  // namespace

CCorrectingDataListItem::CCorrectingDataListItem(int index, QWidget* parent)
    : QWidget(parent), m_index(index) {
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // the rule for CCorrectingDataListItem apply.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1String(kCorrectingRowStyle));
    auto* row = new QHBoxLayout(this);
    // 5 px on the right, not 10: the judge buttons then fit beside the keys
    // within the panel's scroll area while its scroll bar shows.
    row->setContentsMargins(20, 0, 5, 0);
    row->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    QLabel* number = ExamWidgets::label(QStringLiteral("index_label"),
                                        QStringLiteral("%1.").arg(index + 1), this);
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    left->addWidget(number);
    left->addStretch();
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    m_answerText = new QTextEdit(this);
    m_answerText->setObjectName(QStringLiteral("correct_text"));
    // setDocument() takes no ownership, so the edit is made the document's parent and deletes it.
    // It has to be in place before setAnswer() runs, since the text is loaded into whichever
    // document is current.
    m_answerText->setDocument(new CorrectingAnswerDocument(m_answerText));
    m_answerText->setReadOnly(true);
    m_answerText->setContextMenuPolicy(Qt::NoContextMenu);
    m_answerText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_answerText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    right->addWidget(m_answerText);

    auto* under = new QHBoxLayout;
    under->setSpacing(20);
    m_keysLabel = new CCommonLabel(this);
    m_keysLabel->setObjectName(QStringLiteral("answer_content"));
    // Markup left in the keys appears as typed characters instead of being rendered.
    m_keysLabel->setTextFormat(Qt::PlainText);
    m_keysLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_keysLabel->setFixedWidth(280);
    m_keysLabel->setText(tr("Keys:"));
    under->addWidget(m_keysLabel);
    under->addStretch();

    auto* judgeColumn = new QVBoxLayout;
    auto* judgeRow = new QHBoxLayout;
    judgeRow->setSpacing(10);
    judgeRow->addStretch();
    // Creates m_judgeBox, so it has to run before the box is added to the row.
    initCorrectWidget();
    judgeRow->addWidget(m_judgeBox);
    m_rightLabel = ExamWidgets::glyphLabel(QStringLiteral("right_label"), QChar(0xE710), 14, this);
    m_wrongLabel = ExamWidgets::glyphLabel(QStringLiteral("wrong_label"), QChar(0xE70F), 14, this);
    m_partRightLabel =
        ExamWidgets::glyphLabel(QStringLiteral("part_right_label"), QChar(0xE711), 14, this);
    m_notCorrectLabel =
        ExamWidgets::label(QStringLiteral("not_correct_label"), tr("Not Correct"), this);
    m_notCorrectLabel->setAlignment(Qt::AlignCenter);
    // Hidden explicitly, so the marks stay hidden when the row itself is shown. The layout gives
    // hidden widgets no space, so whatever is visible moves to the right edge behind the stretch.
    // Until setCorrectionResult() is called, that is the judge box.
    for (QLabel* mark : {m_rightLabel, m_wrongLabel, m_partRightLabel, m_notCorrectLabel}) {
        mark->hide();
        judgeRow->addWidget(mark);
    }
    judgeColumn->addLayout(judgeRow);
    under->addLayout(judgeColumn);
    right->addLayout(under);
    row->addLayout(right);
}

CCorrectingDataListItem::~CCorrectingDataListItem() = default;

void CCorrectingDataListItem::initCorrectWidget() {
    m_judgeBox = new QWidget(this);
    m_judgeBox->setObjectName(QStringLiteral("correct_widget"));
    auto* box = new QHBoxLayout(m_judgeBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(20);
    box->addStretch();
    m_group = new QButtonGroup(this);
    // At most one button is checked, and clicking the checked one again does not clear it. None is
    // checked at the start, which correctionResult() reports as an empty string.
    m_group->setExclusive(true);
    const auto judge = [&](const char* name, QChar glyph) {
        QPushButton* b = QuizButtons::glyph(QLatin1String(name), glyph, 14, m_judgeBox);
        b->setCheckable(true);
        b->setChecked(false);
        m_group->addButton(b);
        box->addWidget(b);
        return b;
    };
    m_rightButton = judge("right_button", QChar(0xE710));
    m_wrongButton = judge("wrong_button", QChar(0xE70F));
    m_partRightButton = judge("part_right_button", QChar(0xE711));
    // The signals forward toggled, not clicked, so a setChecked() from code emits them as well.
    // Changing from right to wrong emits both sigCorrectRight(false) and sigCorrectError(true), so
    // a receiver has to look at the flag.
    connect(m_rightButton, &QPushButton::toggled, this, &CCorrectingDataListItem::sigCorrectRight);
    connect(m_wrongButton, &QPushButton::toggled, this, &CCorrectingDataListItem::sigCorrectError);
    connect(m_partRightButton, &QPushButton::toggled, this,
            &CCorrectingDataListItem::sigCorrectHalfRight);
}

void CCorrectingDataListItem::setAnswer(const QString& answer) {
    // Keeps the edit's textChanged from reaching listeners when the text is filled in by code.
    const QSignalBlocker blocker(m_answerText);
    m_answerText->setText(answer);
}

// Only the exact strings <p> and </p> are removed: "<p>cat</p>" shows as "Keys:cat" when
// untranslated, while a tag with attributes or in capitals stays in the text.
void CCorrectingDataListItem::setRightAnswer(const QString& rightAnswer) {
    QString keys = rightAnswer;
    keys.remove(QStringLiteral("<p>")).remove(QStringLiteral("</p>"));
    // Wrapped at the width and font the style sheet gives.
    m_keysLabel->ensurePolished();
    const QSignalBlocker blocker(m_keysLabel);
    m_keysLabel->setElidedText(tr("Keys:") + keys);
}

// Chooses what the row shows. While correcting, only the judge box is visible and the result
// passed in does not check a button. While viewing, the box is hidden and at most one mark
// appears. The session is read only during the call, so a change of its state needs another call
// to show.
void CCorrectingDataListItem::setCorrectionResult(const QString& result) {
    // Case is ignored, so "PartRight" is accepted like "partRight".
    const auto is = [&](const char* value) {
        return result.compare(QLatin1String(value), Qt::CaseInsensitive) == 0;
    };
    // An empty result is not unknown: it means the blank has no judgement yet. Any other unlisted
    // value, say "maybe", is logged with the blank's number from 1, and when viewing it leaves the
    // row with neither buttons nor mark.
    if (!result.isEmpty() && !is("right") && !is("wrong") && !is("partRight"))
        ExamWidgets::warn("CCorrectingDataListItem",
                          QStringLiteral("blank %1: \"correctionResult\" \"%2\" is unknown; no "
                                         "mark shows")
                              .arg(QString::number(m_index + 1), result));
    const CurrentBlankCorrectInfo& correct = CKtVoCore::instance()->m_blankCorrect;
    // Either flag is enough: an ended question is view-only even when this student was not
    // reviewed.
    const bool viewing = correct.questionEnd || correct.reviewed;
    m_judgeBox->setVisible(!viewing);
    m_rightLabel->setVisible(viewing && is("right"));
    m_wrongLabel->setVisible(viewing && is("wrong"));
    m_partRightLabel->setVisible(viewing && is("partRight"));
    m_notCorrectLabel->setVisible(viewing && result.isEmpty());
}

// Reads the judge buttons, not the marks, so a result that was only displayed is not returned. The
// group is exclusive, so the order of the tests does not matter. The strings are the same ones
// setCorrectionResult() recognises, and the empty one is what it shows as "Not Correct" when
// viewing.
QString CCorrectingDataListItem::correctionResult() const {
    if (m_rightButton->isChecked()) return QStringLiteral("right");
    if (m_wrongButton->isChecked()) return QStringLiteral("wrong");
    if (m_partRightButton->isChecked()) return QStringLiteral("partRight");
    return QString();
}
