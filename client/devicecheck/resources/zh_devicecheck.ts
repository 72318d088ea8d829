<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the device check, help and feedback, one context per
     class. The pre-class device check shows fixed Chinese texts; the help
     centre's pages and the area's later windows have their contexts here. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>FormCommonQuestion</name>
    <message>
        <source>Common Question</source>
        <translation>常见问题</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线帮助</translation>
    </message>
    <message>
        <source>Device Info</source>
        <translation>设备信息</translation>
    </message>
</context>
<context>
    <name>FormDeviceInfo</name>
    <message>
        <source>Device Info</source>
        <translation>设备信息</translation>
    </message>
    <message>
        <source>CPU Utilization</source>
        <translation>CPU占用率</translation>
    </message>
    <message>
        <source>Memory Avaliable</source>
        <translation>可用内存</translation>
    </message>
    <message>
        <source>Network Delay</source>
        <translation>网络延迟</translation>
    </message>
    <message>
        <source>Service Delay</source>
        <translation>服务延迟</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>System Version</source>
        <translation>系统版本</translation>
    </message>
    <message>
        <source>Exe Version</source>
        <translation>应用版本号</translation>
    </message>
    <message>
        <source>You can also try to re-enter the classroom</source>
        <translation>若有问题，还可尝试重入教室</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线帮助</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>良好</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>不佳</translation>
    </message>
    <message>
        <source>Please close other applications or change to a better device.</source>
        <translation>请您关闭其他后台应用程序，或更换配置更好的设备</translation>
    </message>
    <message>
        <source>Please close other applications, or reopen the application.</source>
        <translation>请您关闭其他后台应用程序，或退出后台后再次打开启明学堂</translation>
    </message>
    <message>
        <source>Please turn off other devices.</source>
        <translation>请您关闭正在使用相同网络的手机、电脑、电视等设备</translation>
    </message>
    <message>
        <source>Please check the network.</source>
        <translation>请检查网络，或使用其他网络连接</translation>
    </message>
    <message>
        <source>Your current client version is lower, please update.</source>
        <translation>您当前的客户端版本较低，为了更好的课堂体验请更新启明学堂</translation>
    </message>
    <message>
        <source>your CPU is ok, goto lesson</source>
        <translation>您的CPU状态良好，请专心上课吧</translation>
    </message>
    <message>
        <source>your memory is good, goto lesson</source>
        <translation>您的内存状态很好，请专心上课吧</translation>
    </message>
    <message>
        <source>your nerwork is good, goto lesson</source>
        <translation>您的网络状态很好，请专心上课吧</translation>
    </message>
    <message>
        <source>your microphone connection is not good. Please try again.</source>
        <translation>你的麦克风状态不佳，请检查设备状态。</translation>
    </message>
    <message>
        <source>your microphone is good, goto lesson</source>
        <translation>您的麦克风状态很好，请专心上课吧</translation>
    </message>
    <message>
        <source>your system version normal.</source>
        <translation>您当前的系统版本正常</translation>
    </message>
    <message>
        <source>your exe version normal.</source>
        <translation>您当前的客户端版本正常</translation>
    </message>
</context>
<context>
    <name>FormOnlineHelp</name>
    <message>
        <source>Online Help</source>
        <translation>在线帮助</translation>
    </message>
    <message>
        <source>Please select question type</source>
        <translation>请选择你遇到的问题</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>音视频问题</translation>
    </message>
    <message>
        <source>PPT</source>
        <translation>课件问题</translation>
    </message>
    <message>
        <source>Offline Caton</source>
        <translation>掉线与卡顿</translation>
    </message>
    <message>
        <source>Other Question</source>
        <translation>其他问题</translation>
    </message>
    <message>
        <source>Detailed description of the problem, at least 5 words</source>
        <translation>问题详细描述，最少5个字</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>The system detects that your device is OK. You can try to reenter.</source>
        <translation>系统检测你的设备没问题，可尝试重进</translation>
    </message>
</context>
<context>
    <name>FormMicrophoneDetect</name>
    <message>
        <source>Micro</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>Microphone Detecting</source>
        <translation>麦克风检测中</translation>
    </message>
    <message>
        <source>micro bad?</source>
        <translation>麦克风有问题?戳这里</translation>
    </message>
    <message>
        <source>Talk to see if there are fluctuations</source>
        <translation>说说话，看一下是否有波动?</translation>
    </message>
</context>
<context>
    <name>FormNetworkDetect</name>
    <message>
        <source>Network</source>
        <translation>网络状况良好</translation>
    </message>
    <message>
        <source>Network Detecting</source>
        <translation>网络检测中</translation>
    </message>
    <message>
        <source>state bad</source>
        <translation>网络状态差</translation>
    </message>
    <message>
        <source>state great</source>
        <translation>网络状态非常好</translation>
    </message>
    <message>
        <source>net bad?</source>
        <translation>网络不好?看这里</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>网络延时</translation>
    </message>
    <message>
        <source>Packet Loss</source>
        <translation>丢包率</translation>
    </message>
</context>
<context>
    <name>FormSpeakerDetect</name>
    <message>
        <source>Speaker</source>
        <translation>扬声器</translation>
    </message>
    <message>
        <source>speaker bad?</source>
        <translation>听不到声音?戳这里</translation>
    </message>
    <message>
        <source>click to test</source>
        <translation>点击测试扬声器</translation>
    </message>
</context>
<context>
    <name>FormDeviceDetect</name>
    <message>
        <source>Device Detect</source>
        <translation>设备检测</translation>
    </message>
    <message>
        <source>Redetect</source>
        <translation>重新检测</translation>
    </message>
    <message>
        <source>Detected</source>
        <translation>完成检测</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>无数据</translation>
    </message>
    <message>
        <source>Please refer to the following reasons for poor network:
1. It is recommended to use limited network, which is more stable than WiFi class determine the process;
2. It is recommended to close other network videos or filesdownload tools;
3. It is recommended to use the network of China Unicom or telecom and other large operators Network service;</source>
        <translation>网络差,请参考以下原因：
1.建议使用有线网络,比WIFI上课更稳
定流程；
2.建议关闭其他下其他网络视频或文件
下载工具；
3.建议使用联通或电信等大运营商的网
络服务；</translation>
    </message>
    <message>
        <source>There is a problem with the microphone,please refer to the following reasons:
1.Microphone is connected and turned on;
2. Confirm that the speaker volume has been adjusted to a large enough volume;
3. Try to plug in the microphone again or replace the socket;
4. Speak into the microphone when trying to test;</source>
        <translation>麦克风有问题,请参考以下原因：
1.麦克风已连接并开启；
2.确认扬声器音量已经调到足够大；
3.尝试重新插麦克风或更换插口；
4.尝试测试时对着麦克风说话；</translation>
    </message>
    <message>
        <source>There is a problem with the microphone. You can try:
1. Plug and unplug the loudspeaker again;
2. Select new equipment;</source>
        <translation>扬声器有问题,您可尝试：
1.重新插拔扬声器；
2.选择新设备；</translation>
    </message>
</context>
<context>
    <name>FormCameraDetect</name>
    <message>
        <source>Camera</source>
        <translation>摄像头</translation>
    </message>
</context>
<context>
    <name>FormTabletDetect</name>
    <message>
        <source>Tablet</source>
        <translation>手写板设备</translation>
    </message>
    <message>
        <source>click buttons with tablet.</source>
        <translation>请用手写板点击以下按钮</translation>
    </message>
</context>
<context>

    <name>CToolBarGuidePage</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>[toolbar] move here, mouse click the toolbar to view all classroom tools</source>
        <translation>【工具栏】移动到此处啦，鼠标点击工具栏按钮，即可查看所有课堂工具</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>好的</translation>
    </message>
</context>
<context>
    <name>CAnswerGuidePage</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>[answer machine] move to this place. After using the answering machine, remember to finish answering</source>
        <translation>【答题器】移动到此处啦，每次开启答题器使用完毕后，记得结束答题哦</translation>
    </message>
    <message>
        <source>I Known</source>
        <translation>我知道了</translation>
    </message>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>Random Selection</source>
        <translation>随机选人</translation>
    </message>
    <message>
        <source>Competitive Answer</source>
        <translation>抢答器</translation>
    </message>
    <message>
        <source>Send RedPackets</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>Answer Tool</source>
        <translation>答题器</translation>
    </message>
    <message>
        <source>Classroom Exam</source>
        <translation>课堂考试</translation>
    </message>
    <message>
        <source>Goods Window</source>
        <translation>商品橱窗</translation>
    </message>
    <message>
        <source>Little Black Board</source>
        <translation>小黑板</translation>
    </message>
</context>
<context>
    <name>FormAbout</name>
    <message>
        <source>About</source>
        <translation>关于我们</translation>
    </message>
    <message>
        <source>Version V STU %1</source>
        <translation>版本号 V STU %1</translation>
    </message>
    <message>
        <source>Version V TEC %1</source>
        <translation>版本号 V TEC %1</translation>
    </message>
</context>
<context>
    <name>FormWorkOrderChat</name>
    <message>
        <source>Online Help</source>
        <translation>在线帮助</translation>
    </message>
</context>
<context>
    <name>FormFeedbackResult</name>
    <message>
        <source>Confirm Result</source>
        <translation>技术支持服务结果确认</translation>
    </message>
    <message>
        <source>You applied for help at </source>
        <translation>你在</translation>
    </message>
    <message>
        <source> and reported that</source>
        <translation>申请了在线帮助，技术人员反馈结果为</translation>
    </message>
    <message>
        <source>Question Type: </source>
        <translation>问题类型：</translation>
    </message>
    <message>
        <source>Handle Result: </source>
        <translation>处理结果：</translation>
    </message>
    <message>
        <source>1.Please select the result</source>
        <translation>1.请选择实际处理结果</translation>
    </message>
    <message>
        <source>Solved</source>
        <translation>已解决</translation>
    </message>
    <message>
        <source>External reasons cannot be solved remotely (network, hardware, etc.)</source>
        <translation>外部原因，无法远程解决（网络、硬件等）</translation>
    </message>
    <message>
        <source>Unresolved, the problem still exists</source>
        <translation>未解决，问题仍然存在</translation>
    </message>
    <message>
        <source>False positives, no exceptions</source>
        <translation>误报，没有异常</translation>
    </message>
    <message>
        <source>2.Please rate this staff service</source>
        <translation>2.请评价本次技术支持人员服务</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Submit success</source>
        <translation>提交成功</translation>
    </message>
</context>
<context>
    <name>CStarScoreWidget</name>
    <message>
        <source>Too Poor</source>
        <translation>太差了</translation>
    </message>
    <message>
        <source>Not Good</source>
        <translation>不太好</translation>
    </message>
    <message>
        <source>SoSo</source>
        <translation>一般般</translation>
    </message>
    <message>
        <source>Not Bad</source>
        <translation>很不错</translation>
    </message>
    <message>
        <source>Awesome</source>
        <translation>超赞哦</translation>
    </message>
</context>
</TS>
