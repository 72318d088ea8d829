<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the teacher tools, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CTimerWidget</name>
    <message>
        <source>timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>start time</source>
        <translation>开始计时</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>restart</source>
        <translation>重新开始</translation>
    </message>
</context>
<context>
    <name>FormMusterRoster</name>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source>All Class</source>
        <translation>全部班级</translation>
    </message>
    <message>
        <source>Clear permutation</source>
        <translation>清除排序方式</translation>
    </message>
    <message>
        <source>Class Online Num: </source>
        <translation>本班在线: </translation>
    </message>
    <message>
        <source>Class Signed Num: </source>
        <translation>本班签到: </translation>
    </message>
    <message>
        <source>Online Num: </source>
        <translation>在线人数: </translation>
    </message>
    <message>
        <source>Signed Num: </source>
        <translation>已签到: </translation>
    </message>
    <message>
        <source>All Student</source>
        <translation>全部学生</translation>
    </message>
    <message>
        <source>Class Device</source>
        <translation>上课设备</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本号</translation>
    </message>
    <message>
        <source>Signed Status</source>
        <translation>签到状态</translation>
    </message>
    <message>
        <source>Star Beans</source>
        <translation>星豆</translation>
    </message>
    <message>
        <source>Prased Num</source>
        <translation>点赞数</translation>
    </message>
    <message>
        <source>Answer Info</source>
        <translation>答题情况</translation>
    </message>
    <message>
        <source>Prev Page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>No %1/%2 Page</source>
        <translation>第 %1/%2 页</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>unlimited</source>
        <translation>不限</translation>
    </message>
    <message>
        <source>online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>未在线</translation>
    </message>
    <message>
        <source>all device</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Windows PC</source>
        <translation>windows电脑</translation>
    </message>
    <message>
        <source>Mac PC</source>
        <translation>mac电脑</translation>
    </message>
    <message>
        <source>Android Phone</source>
        <translation>安卓手机</translation>
    </message>
    <message>
        <source>Android Ipad</source>
        <translation>安卓pad</translation>
    </message>
    <message>
        <source>iOS Phone</source>
        <translation>iOS手机</translation>
    </message>
    <message>
        <source>Applet</source>
        <translation>小程序</translation>
    </message>
    <message>
        <source>Android HD</source>
        <translation>安卓HD</translation>
    </message>
    <message>
        <source>iOS HD</source>
        <translation>iOS HD</translation>
    </message>
    <message>
        <source>onTime</source>
        <translation>准时</translation>
    </message>
    <message>
        <source>beLate</source>
        <translation>迟到</translation>
    </message>
    <message>
        <source>noSign</source>
        <translation>未签到</translation>
    </message>
    <message>
        <source>If the student version displays &quot;old&quot;, it means that the current device is not the latest version. If the student can not use the classroom function normally, the student can be reminded to update the client before entering the classroom</source>
        <translation>学生版本显示「旧」，则表示当前设备不
是最新版本；如学生无法正常使用课堂功
能，可提醒学生更新客户端后再进入课堂</translation>
    </message>
</context>
<context>
    <name>MusterRosterItem</name>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>旧</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>签到</translation>
    </message>
</context>
<context>
    <name>CRandomSelector</name>
    <message>
        <source>user list is empty</source>
        <translation>用户列表加载错误</translation>
    </message>
</context>
<context>
    <name>FormRandomSelection</name>
    <message>
        <source>Random Selection</source>
        <translation>随机选人</translation>
    </message>
    <message>
        <source>Click handle to start</source>
        <translation>点击手柄开始</translation>
    </message>
    <message>
        <source>StepUp</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>StepDown</source>
        <translation>下台</translation>
    </message>
    <message>
        <source>MicUp</source>
        <translation>连麦</translation>
    </message>
    <message>
        <source>MicDown</source>
        <translation>下麦</translation>
    </message>
    <message>
        <source>All students in the class are offline and cannot be randomly selected</source>
        <translation>课堂内学生已全部离线
无法随机选人</translation>
    </message>
    <message>
        <source>I Known</source>
        <translation>我知道了</translation>
    </message>
</context>
<context>
    <name>CStudentToolsWidget</name>
    <message>
        <source>Network error, please try again later.</source>
        <translation>网络错误，请稍后重试！</translation>
    </message>
</context>
</TS>
