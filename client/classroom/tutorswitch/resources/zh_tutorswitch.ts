<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the hand-over forms, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CFormAgreeSwitchToTutor</name>
    <message>
        <source>application by the lecturer</source>
        <translation>主讲老师申请</translation>
    </message>
    <message>
        <source>Please click to accept the class permission</source>
        <translation>将课堂权限交与您，请点击接受</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>接受</translation>
    </message>
</context>
<context>
    <name>CFormSwitchToTutor</name>
    <message>
        <source>waiting for confirmation from multiple tutor</source>
        <translation>正在等待多个班主任确认</translation>
    </message>
    <message>
        <source>If there is no confirmation from the tutor, you can finish the course directly</source>
        <translation>如无班主任确认，可直接结束课程</translation>
    </message>
</context>
</TS>
