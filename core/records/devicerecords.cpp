#include "records/devicerecords.h"

// ---- DeviceInfo
DeviceInfo::DeviceInfo() = default;
DeviceInfo::~DeviceInfo() = default;
DeviceInfo::DeviceInfo(const DeviceInfo& other) = default;
DeviceInfo::DeviceInfo(DeviceInfo&& other) noexcept = default;
DeviceInfo& DeviceInfo::operator=(const DeviceInfo& other) = default;
DeviceInfo& DeviceInfo::operator=(DeviceInfo&& other) noexcept = default;

// ---- DeviceName
DeviceName::DeviceName() = default;
DeviceName::~DeviceName() = default;
DeviceName::DeviceName(const DeviceName& other) = default;
DeviceName::DeviceName(DeviceName&& other) noexcept = default;
DeviceName& DeviceName::operator=(const DeviceName& other) = default;
DeviceName& DeviceName::operator=(DeviceName&& other) noexcept = default;

// ---- DeviceRequire
DeviceRequire::DeviceRequire() = default;
DeviceRequire::~DeviceRequire() = default;
DeviceRequire::DeviceRequire(const DeviceRequire& other) = default;
DeviceRequire& DeviceRequire::operator=(const DeviceRequire& other) = default;

// ---- AgoraStaticInfo
AgoraStaticInfo::AgoraStaticInfo() = default;

// ---- TrackInfo
TrackInfo::TrackInfo() = default;
TrackInfo::~TrackInfo() = default;
TrackInfo::TrackInfo(const TrackInfo& other) = default;
TrackInfo::TrackInfo(TrackInfo&& other) noexcept = default;
TrackInfo& TrackInfo::operator=(const TrackInfo& other) = default;
TrackInfo& TrackInfo::operator=(TrackInfo&& other) noexcept = default;

// ---- AiTips
AiTips::AiTips() = default;
AiTips::~AiTips() = default;
AiTips::AiTips(const AiTips& other) = default;
AiTips::AiTips(AiTips&& other) noexcept = default;
AiTips& AiTips::operator=(const AiTips& other) = default;
AiTips& AiTips::operator=(AiTips&& other) noexcept = default;

// ---- CommonQuestion
CommonQuestion::CommonQuestion() = default;
CommonQuestion::~CommonQuestion() = default;
CommonQuestion::CommonQuestion(const CommonQuestion& other) = default;
CommonQuestion& CommonQuestion::operator=(const CommonQuestion& other) = default;

// ---- ConfirmCategoryInfo
ConfirmCategoryInfo::ConfirmCategoryInfo() = default;
ConfirmCategoryInfo::~ConfirmCategoryInfo() = default;
ConfirmCategoryInfo::ConfirmCategoryInfo(const ConfirmCategoryInfo& other) = default;
ConfirmCategoryInfo::ConfirmCategoryInfo(ConfirmCategoryInfo&& other) noexcept = default;
ConfirmCategoryInfo& ConfirmCategoryInfo::operator=(const ConfirmCategoryInfo& other) = default;
ConfirmCategoryInfo& ConfirmCategoryInfo::operator=(ConfirmCategoryInfo&& other) noexcept = default;

// ---- WorkOrderChatInfo
WorkOrderChatInfo::WorkOrderChatInfo() = default;
WorkOrderChatInfo::~WorkOrderChatInfo() = default;
WorkOrderChatInfo::WorkOrderChatInfo(const WorkOrderChatInfo& other) = default;
WorkOrderChatInfo& WorkOrderChatInfo::operator=(const WorkOrderChatInfo& other) = default;

// ---- GetTicketInfo
GetTicketInfo::GetTicketInfo() = default;
GetTicketInfo::~GetTicketInfo() = default;
GetTicketInfo::GetTicketInfo(const GetTicketInfo& other) = default;
GetTicketInfo::GetTicketInfo(GetTicketInfo&& other) noexcept = default;
GetTicketInfo& GetTicketInfo::operator=(const GetTicketInfo& other) = default;
GetTicketInfo& GetTicketInfo::operator=(GetTicketInfo&& other) noexcept = default;

// ---- UnconfirmTicketInfo
UnconfirmTicketInfo::UnconfirmTicketInfo() = default;
UnconfirmTicketInfo::~UnconfirmTicketInfo() = default;
UnconfirmTicketInfo::UnconfirmTicketInfo(const UnconfirmTicketInfo& other) = default;
UnconfirmTicketInfo::UnconfirmTicketInfo(UnconfirmTicketInfo&& other) noexcept = default;
UnconfirmTicketInfo& UnconfirmTicketInfo::operator=(const UnconfirmTicketInfo& other) = default;
UnconfirmTicketInfo& UnconfirmTicketInfo::operator=(UnconfirmTicketInfo&& other) noexcept = default;

// ---- PatternData
PatternData::PatternData() = default;
PatternData::~PatternData() = default;
PatternData::PatternData(const PatternData& other) = default;
PatternData::PatternData(PatternData&& other) noexcept = default;
PatternData& PatternData::operator=(const PatternData& other) = default;
PatternData& PatternData::operator=(PatternData&& other) noexcept = default;

// ---- ChatEmotion
ChatEmotion::ChatEmotion() = default;
ChatEmotion::~ChatEmotion() = default;
ChatEmotion::ChatEmotion(const ChatEmotion& other) = default;
ChatEmotion& ChatEmotion::operator=(const ChatEmotion& other) = default;

// ---- ChatEmotionInfo
ChatEmotionInfo::ChatEmotionInfo() = default;
ChatEmotionInfo::~ChatEmotionInfo() = default;
ChatEmotionInfo::ChatEmotionInfo(const ChatEmotionInfo& other) = default;
ChatEmotionInfo::ChatEmotionInfo(ChatEmotionInfo&& other) noexcept = default;
ChatEmotionInfo& ChatEmotionInfo::operator=(const ChatEmotionInfo& other) = default;
ChatEmotionInfo& ChatEmotionInfo::operator=(ChatEmotionInfo&& other) noexcept = default;

// ---- OssInfo
OssInfo::OssInfo() = default;
OssInfo::~OssInfo() = default;
OssInfo::OssInfo(const OssInfo& other) = default;
OssInfo::OssInfo(OssInfo&& other) noexcept = default;
OssInfo& OssInfo::operator=(const OssInfo& other) = default;
OssInfo& OssInfo::operator=(OssInfo&& other) noexcept = default;
// ---- operations

void CommonQuestion::clear() {
    id = -1;
    title.clear();
    content.clear();
    img.clear();
}

void ConfirmCategoryInfo::clear() {
    id = -1;
    name.clear();
}

void UnconfirmTicketInfo::clear() {
    ticketId = -1;
    lessonUid.clear();
    categoryName.clear();
    resultName.clear();
    createTime.clear();
}

bool PatternData::isEmpty() const {
    return pattern.isEmpty() || patternTip.isEmpty();
}

void ChatEmotion::clear() {
    id = 0;
    seriesId = 0;
    content.clear();
    previewContent.clear();
    alt.clear();
}

bool ChatEmotion::isValid() const {
    return id > 0 && seriesId > 0 && !content.isEmpty();
}
