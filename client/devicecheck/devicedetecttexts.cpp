#include "devicedetecttexts.h"

namespace DeviceDetectTexts {

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

QList<DetectionType> checkList(bool teacher) {
    QList<DetectionType> list{DetectionType::PERFORMANCE, DetectionType::MIC,
                              DetectionType::LOUDSPEAKER, DetectionType::CAMERA};
    if (teacher) list << DetectionType::HANDWRITING;
    list << DetectionType::NETWORK;
    return list;
}

RunningPage runningPage(DetectionType dType) {
    switch (dType) {
        case DetectionType::PERFORMANCE:
            return {utf8("设备性能检测"), utf8("玩命检测中..."), QString(), QString()};
        case DetectionType::MIC:
            return {utf8("麦克风检测"), utf8("正在收音，你能看到音波变动吗？"), utf8("能看到"),
                    utf8("看不到")};
        case DetectionType::LOUDSPEAKER:
            return {utf8("扬声器检测"), utf8("正在播放音乐，你能听到声音吗？"), utf8("听得到"),
                    utf8("听不到")};
        case DetectionType::CAMERA:
            return {utf8("摄像头检测"), utf8("能看到下方画面吗？"), utf8("看得到"), utf8("看不到")};
        case DetectionType::HANDWRITING:
            return {utf8("手写板检测"), utf8("1.用手写笔点击按钮试试，是否正常？"), utf8("正常"),
                    utf8("不正常")};
        case DetectionType::NETWORK:
            return {utf8("网络环境检测"), utf8("玩命检测中..."), QString(), QString()};
    }
    return {};
}

QString resultTitle(DetectionType dType, DetectionResult dResult) {
    const bool well = dResult == DetectionResult::WELL;
    switch (dType) {
        case DetectionType::PERFORMANCE:
            return utf8(well ? "设备性能良好" : "设备性能差");
        case DetectionType::MIC:
            return utf8(well ? "麦克风工作正常" : "麦克风检测异常");
        case DetectionType::LOUDSPEAKER:
            return utf8(well ? "扬声器工作正常" : "扬声器检测异常");
        case DetectionType::CAMERA:
            return utf8(well ? "摄像头工作正常" : "摄像头检测异常");
        case DetectionType::HANDWRITING:
            return utf8(well ? "手写板工作正常" : "手写板检测异常");
        case DetectionType::NETWORK:
            if (well) return utf8("网络环境良好");
            if (dResult == DetectionResult::NO_NETWORK) return utf8("无网络");
            if (dResult == DetectionResult::BAD_NETWORK) return utf8("网络卡顿");
            break;
    }
    return QString();
}

QString resultSubtitle(DetectionType dType, DetectionResult dResult) {
    if (dResult == DetectionResult::WELL) {
        const int type = static_cast<int>(dType);
        return type >= 0 && type <= 5 ? utf8("满足上课条件") : QString();
    }
    switch (dType) {
        case DetectionType::PERFORMANCE:
            if (dResult == DetectionResult::CPU_HIGH) return utf8("CPU占用过高");
            if (dResult == DetectionResult::RAM_LOW) return utf8("内存不足");
            if (dResult == DetectionResult::PROBLEM_CPU_RAM) return utf8("CPU占用过高,内存不足");
            break;
        case DetectionType::MIC:
            return utf8("麦克风设备异常");
        case DetectionType::LOUDSPEAKER:
            return utf8("扬声器设备异常");
        case DetectionType::CAMERA:
            return utf8("摄像头设备异常");
        case DetectionType::HANDWRITING:
            return utf8("手写板设备异常");
        case DetectionType::NETWORK:
            if (dResult == DetectionResult::NO_NETWORK) return utf8("网络不可用");
            if (dResult == DetectionResult::BAD_NETWORK) return utf8("网络环境较差");
            break;
    }
    return QString();
}

QString solutionText(DetectionType dType, bool teacher) {
    switch (dType) {
        case DetectionType::PERFORMANCE:
            return utf8(teacher ? "1.建议关闭其他程序和应用，以提升电脑性能；\r\n"
                                  "2.建议对电脑进行定期清理，关闭其它开机启动项；"
                                : "1.建议关闭其他程序和应用，以提升电脑性能；\r\n"
                                  "2.建议对电脑进行定期清理，关闭其它开机启动项；\r\n"
                                  "3.建议更换电脑或切换到移动端上进行上课；");
        case DetectionType::MIC:
            return utf8(
                "1.确认麦克风已连接并开启；\r\n2.尝试重新拔插麦克风或更换插口；\r\n"
                "3.尝试检测时对着麦克风说话；\r\n4.尝试重启电脑；");
        case DetectionType::LOUDSPEAKER:
            return utf8("1.重新拔插扬声器；\r\n2.确认扬声器设备选择正确；\r\n3.尝试重启电脑；");
        case DetectionType::CAMERA:
            return utf8(
                "1.确认摄像头已连接并开启；\r\n2.确认摄像头没有被其他程序占用；\r\n"
                "3.重新拔插摄像头或更换摄像头插口；\r\n4.尝试重启电脑；");
        case DetectionType::HANDWRITING:
            return utf8(
                "1.确认手写板已连接并开启；\r\n2.确认手写板驱动正常安装；\r\n"
                "3.重新拔插手写板或更换手写板插口；");
        case DetectionType::NETWORK:
            return utf8(
                "1.建议使用有线网络，比WiFi上课更加稳定；\r\n2."
                "建议关闭其他网络视频或文件下载工具；\r\n"
                "3.建议使用联通或电信等大运营商的网络服务；");
    }
    return QString();
}

QString resultItemText(DetectionType dType, DetectionResult dResult) {
    const bool well = dResult == DetectionResult::WELL;
    switch (dType) {
        case DetectionType::PERFORMANCE:
            if (well) return utf8("设备性能: 良好");
            if (dResult == DetectionResult::CPU_HIGH) return utf8("设备性能: CPU占用高");
            if (dResult == DetectionResult::RAM_LOW) return utf8("设备性能: 内存低");
            if (dResult == DetectionResult::PROBLEM_CPU_RAM)
                return utf8("设备性能: CPU占用高，内存低");
            break;
        case DetectionType::MIC:
            return utf8(well ? "麦克风: 正常" : "麦克风: 异常");
        case DetectionType::LOUDSPEAKER:
            return utf8(well ? "扬声器: 正常" : "扬声器: 异常");
        case DetectionType::CAMERA:
            return utf8(well ? "摄像头: 正常" : "摄像头: 异常");
        case DetectionType::HANDWRITING:
            return utf8(well ? "手写板: 正常" : "手写板: 异常");
        case DetectionType::NETWORK:
            if (dResult == DetectionResult::BAD_NETWORK) return utf8("网络环境: 卡顿");
            if (dResult == DetectionResult::NO_NETWORK) return utf8("网络环境: 无网络");
            if (well) return utf8("网络环境: 良好");
            break;
    }
    return QString();
}

QString resultItemStatusStyle(DetectionResult dResult) {
    if (dResult == DetectionResult::WELL)
        return QStringLiteral(
            "QLabel{border-image:url(:res1/images1/devicedetect/detect_pass.png);}");
    if (dResult == DetectionResult::BAD_NETWORK)
        return QStringLiteral(
            "QLabel{border-image:url(:res1/images1/devicedetect/detect_bad.png);}");
    return QStringLiteral("QLabel{border-image:url(:res1/images1/devicedetect/detect_error.png);}");
}

QString passPicture() {
    return QStringLiteral(":res1/images1/devicedetect/detect_pass.png");
}

QString errorPicture() {
    return QStringLiteral(":res1/images1/devicedetect/detect_error.png");
}

}  // namespace DeviceDetectTexts
