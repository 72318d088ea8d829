<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the self-study room's task windows, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CStudyTaskChoice</name>
    <message>
        <source>Selecting</source>
        <translation>去选择</translation>
    </message>
</context>
<context>
    <name>CStudyTaskSetting</name>
    <message>
        <source>Study Room</source>
        <translation>任务模式</translation>
    </message>
    <message>
        <source>Multiple tasks can be selected</source>
        <translation>可选择多个任务进行</translation>
    </message>
    <message>
        <source>Free self-study(required)</source>
        <translation>自由自习（必选）</translation>
    </message>
    <message>
        <source>Students arrange learning tasks on their own</source>
        <translation>学生自行安排学习任务</translation>
    </message>
    <message>
        <source>Fine micro-class learning (optional)</source>
        <translation>精品微课学习（可选）</translation>
    </message>
    <message>
        <source>Multiple course content can be selected for students to study</source>
        <translation>可选择多个课程内容供学生自习</translation>
    </message>
    <message>
        <source>Break through the question (optional)</source>
        <translation>刷题突破（可选）</translation>
    </message>
    <message>
        <source>Self-Study</source>
        <translation>开始任务</translation>
    </message>
    <message>
        <source>Modifying</source>
        <translation>去修改</translation>
    </message>
    <message>
        <source>Selecting</source>
        <translation>去选择</translation>
    </message>
    <message>
        <source>You have choose %1 courses, and total duration %2</source>
        <translation>已选%1个课程，总时长%2</translation>
    </message>
    <message>
        <source>You have choose %1 courses</source>
        <translation>已选%1个课程</translation>
    </message>
    <message>
        <source>An exam paper has been selected, the total time is %1 minutes</source>
        <translation>已选择1份试卷，总时长%1分钟</translation>
    </message>
    <message>
        <source>You can choose a test paper and send it to students for self-test</source>
        <translation>可选择1份试卷下发给学生进行自测</translation>
    </message>
    <message>
        <source>failed to ready micro lecture, please check again.</source>
        <translation>微课准备失败，请稍后再试</translation>
    </message>
    <message>
        <source>failed to save micro lecture snapshot.</source>
        <translation>保存微课快照失败</translation>
    </message>
    <message>
        <source>failed to lssue exam paper, please check again.</source>
        <translation>下发试卷失败，请确认无误后再试</translation>
    </message>
    <message>
        <source>failed to save exam paper snapshot.</source>
        <translation>保存试卷快照失败</translation>
    </message>
</context>
<context>
    <name>CStudySettingMenu</name>
    <message>
        <source>Recent Time</source>
        <translation>最近一次</translation>
    </message>
    <message>
        <source>View Data</source>
        <translation>查看数据</translation>
    </message>
    <message>
        <source>ReStudy</source>
        <translation>重新自习</translation>
    </message>
    <message>
        <source>*Click to open the latest study data*</source>
        <translation>*查看数据可打开最近一次自习数据*</translation>
    </message>
    <message>
        <source>Failed to view self-study data</source>
        <translation>查看自习数据失败</translation>
    </message>
</context>
<context>
    <name>CMicroLectureSetting</name>
    <message>
        <source>Fine micro-class learning</source>
        <translation>精品微课学习</translation>
    </message>
    <message>
        <source>Multiple course content can be selected for students to study</source>
        <translation>可选择多个课程内容供学生自习</translation>
    </message>
    <message>
        <source>please add them to the &quot;MicroLesson Library&quot; outside the class</source>
        <translation>本堂课暂未添加微课内容，请至课堂外「微课库」添加</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Failed to get microlecture list [%1]</source>
        <translation>获取微课列表失败 [%1]</translation>
    </message>
    <message>
        <source>Current Video cannot be select for it is invalid</source>
        <translation>当前视频已作废，不可选择</translation>
    </message>
    <message>
        <source>Current Video cannot be select for it has been deleted</source>
        <translation>当前视频已删除，不可选择</translation>
    </message>
    <message>
        <source>At most %1 content can be selected</source>
        <translation>最多可选%1个内容哦~</translation>
    </message>
</context>
</TS>
