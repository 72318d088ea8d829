/*
 * Builds the rows from the fixed table kParamRows and the library's record, then carries changes
 * back. A stored value becomes a percentage for the slider once, in the constructor; afterwards
 * the row does the scaling and sends a ready value on mouse release. The slot writes that value to
 * FaceUnity and reports the change under the table's tracking id. The key links all three: table,
 * record and signal.
 */
#include "csliderpanel.h"

#include "beautystyle.h"
#include "beautytracking.h"
#include "cfaceitem.h"
#include "cfaceslider.h"
#include "faceunity.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct ParamRow {
    const char* key;
    const char* label;
    const char* trackId;  // brightness and skin smoothing have none: reported empty
};

// The order here is the order on the page, and each key must match one in the record for its row
// to appear.
const ParamRow kParamRows[] = {
    {"color_level", "亮度调整", ""},
    {"red_level", "红润调整", "zbj_tea_my_hr"},
    {"eye_enlarging", "大眼调整", "zbj_tea_my_dy"},
    {"cheek_thinning", "瘦脸调整", "zbj_tea_my_sl"},
    {"blur_level", "磨皮调整", ""},
};

QString trackIdOf(const QString& key) {
    for (const ParamRow& row : kParamRows)
        if (key == QLatin1String(row.key)) return QString::fromLatin1(row.trackId);
    // An unknown key gives the same empty result as a row without an id.
    return QString();
}

// The integer part of the percentage; a damaged stored value (out of range or
// not a number) must not reach the conversion.
int sliderValueOf(double curValue, double maxValue) {
    // The caller ensures maxValue > 0. A value of 0.5 with maximum 3 gives 16.67 and so position
    // 16, from which the row recomputes 0.48; the library keeps 0.5 until the slider is released.
    const double percent = 100 * curValue / maxValue;
    // Written as a negation so that NaN, which fails every comparison, also ends up at 0.
    if (!(percent > 0)) return 0;
    if (percent >= 100) return 100;
    return static_cast<int>(percent);
}

}  // namespace

CSliderPanel::CSliderPanel(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(304, 260);

    auto* mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    mainWidget->setFixedSize(304, 260);
    mainWidget->setStyleSheet(QStringLiteral("QWidget#mainWidget{background:#454545;}"));
    auto* mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto* scrollArea = new QScrollArea(mainWidget);
    BeautyStyle::styleScrollArea(scrollArea, 6, 66, QStringLiteral("rgba(45,60,78,0.14)"),
                                 QStringLiteral("#bababa"));
    mainLayout->addWidget(scrollArea);

    auto* content = new QWidget(scrollArea);
    content->setObjectName(QStringLiteral("contentWidget"));
    content->setStyleSheet(QStringLiteral("QWidget#contentWidget{background:transparent;}"));
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(15, 0, 15, 15);
    rows->setSpacing(25);
    scrollArea->setWidget(content);

    const FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    // Without a record the page stays empty.
    if (!params) return;
    for (const ParamRow& row : kParamRows) {
        const auto param = params->beautyParams.constFind(QString::fromLatin1(row.key));
        // The negated test skips a NaN maximum as well as zero and negative ones, which protects
        // the division in sliderValueOf.
        if (param == params->beautyParams.cend() || !(param->maxValue > 0)) continue;
        auto* item = new CfaceItem(content);
        item->setLabelText(QString::fromUtf8(row.label));
        item->setKey(QString::fromLatin1(row.key));
        // Must precede setValue, which runs onValueChange: with the maximum still 0 the row would
        // hold 0 and send that on a release without movement.
        item->setMaxValue(param->maxValue);
        item->slider()->setValue(sliderValueOf(param->curValue, param->maxValue));
        rows->addWidget(item);
        connect(item, &CfaceItem::sigFaceItemChanged, this, &CSliderPanel::onFaceItemValueChanged);
    }
}

CSliderPanel::~CSliderPanel() = default;

void CSliderPanel::onFaceItemValueChanged(QString key, double dValue) {
    FaceUnity::SetBeautyParam(key, dValue);
    BeautyTracking::track(trackIdOf(key));
}
