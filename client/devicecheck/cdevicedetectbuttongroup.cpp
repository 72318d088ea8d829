/*
 * Builds the column of check buttons from a table and translates between buttons and check types
 * in both directions. A click goes from the QButtonGroup to onButtonClicked(), which looks up the
 * type and emits it. selectButton() and setButtonResultIcon() go the other way through button().
 * The table, the member pointers and the switch in button() have to agree on which button belongs
 * to which type.
 */
#include "cdevicedetectbuttongroup.h"

#include "cdevicedetectbutton.h"
#include "session/ktvocore.h"

#include <QButtonGroup>
#include <QVBoxLayout>

namespace {

// One row of the column: the check, its code point in the icon font and its UTF-8 label.
struct CheckButton {
    DetectionType type;
    ushort glyph;
    const char* name;
};

// Top to bottom, in the order of the check types.
const CheckButton kCheckButtons[] = {
    {DetectionType::PERFORMANCE, 0xE752, "设备性能"}, {DetectionType::MIC, 0xE754, "麦克风"},
    {DetectionType::LOUDSPEAKER, 0xE756, "扬声器"},   {DetectionType::CAMERA, 0xE753, "摄像头"},
    {DetectionType::HANDWRITING, 0xE755, "手写板"},   {DetectionType::NETWORK, 0xE751, "网络环境"},
};

}  // namespace

CDeviceDetectButtonGroup::CDeviceDetectButtonGroup(bool bAutoDetect, QWidget* parent)
    : QWidget(parent), m_bAutoDetect(bAutoDetect) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setStyleSheet(QStringLiteral(
        "QWidget{border-top-left-radius:10px;border-bottom-left-radius:10px;"
        "border-top-right-radius:0px;border-bottom-right-radius:0px;background-color:#F8F8F9;}"));
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    // A student gets round buttons and no drawing tablet entry.
    const bool student = CKtVoCore::instance()->isSelfStudent();
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    // Same order as kCheckButtons, since the loop stores button i in field i. A swapped pair would
    // make clicks report the wrong check and put results on the wrong button.
    CDeviceDetectButton** fields[] = {&m_btPerformance, &m_btMic,    &m_btSpeaker,
                                      &m_btCamera,      &m_btTablet, &m_btNetwork};
    column->addStretch();
    // The count covers both arrays: a new check needs a table row, a member in `fields`, a case in
    // button() and a higher limit here.
    for (int i = 0; i < 6; ++i) {
        const CheckButton& row = kCheckButtons[i];
        auto* bt = new CDeviceDetectButton(panel);
        bt->setTexts(QString(QChar(row.glyph)), QString::fromUtf8(row.name));
        bt->setCheckable(true);
        // The performance entry is highlighted from the start.
        bt->setChecked(row.type == DetectionType::PERFORMANCE);
        // The automatic check runs by itself.
        bt->setEnabled(!m_bAutoDetect);
        bt->setRoundStyle(student);
        m_buttonGroup->addButton(bt);
        column->addWidget(bt, 0, Qt::AlignHCenter);
        *fields[i] = bt;
    }
    column->addStretch();
    // The button is only hidden, so button(HANDWRITING) still returns it and callers need no
    // special case for students.
    m_btTablet->setVisible(!student);
    // buttonClicked comes from user clicks and not from setChecked(), so selectButton() does not
    // echo back as a click signal.
    connect(m_buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CDeviceDetectButtonGroup::onButtonClicked);
}

CDeviceDetectButtonGroup::~CDeviceDetectButtonGroup() = default;

CDeviceDetectButton* CDeviceDetectButtonGroup::button(DetectionType dType) const {
    switch (dType) {
        case DetectionType::PERFORMANCE:
            return m_btPerformance;
        case DetectionType::MIC:
            return m_btMic;
        case DetectionType::LOUDSPEAKER:
            return m_btSpeaker;
        case DetectionType::CAMERA:
            return m_btCamera;
        case DetectionType::HANDWRITING:
            return m_btTablet;
        case DetectionType::NETWORK:
            return m_btNetwork;
    }
    // Reached when a number outside the enumeration was cast to DetectionType; the callers test
    // for null.
    return nullptr;
}

// Works on disabled buttons too, which the automatic check relies on. The exclusive group unchecks
// the previous one.
void CDeviceDetectButtonGroup::selectButton(DetectionType dType) {
    if (CDeviceDetectButton* bt = button(dType)) bt->setChecked(true);
}

void CDeviceDetectButtonGroup::setButtonResultIcon(DetectionType dType, const QString& path) {
    if (CDeviceDetectButton* bt = button(dType)) bt->setResultIcon(path);
}

// Clicking the button that is already checked emits its type again; the receiver has to ignore the
// repeat.
void CDeviceDetectButtonGroup::onButtonClicked(QAbstractButton* clicked) {
    for (const CheckButton& row : kCheckButtons)
        if (button(row.type) == clicked) {
            emit sigDeviceBtClicked(row.type);
            return;
        }
}
