<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the quizzes, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>FormQuestionSetting</name>
    <message>
        <source>Answer Tool</source>
        <translation>答题器</translation>
    </message>
    <message>
        <source>Click to set the correct answer</source>
        <translation>点击选项设置正确答案</translation>
    </message>
    <message>
        <source>SPM</source>
        <translation>单题</translation>
    </message>
    <message>
        <source>MPM</source>
        <translation>多题</translation>
    </message>
    <message>
        <source>Pbm</source>
        <translation>题</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>开始答题</translation>
    </message>
    <message>
        <source>Failed to Set Question</source>
        <translation>题目设置失败</translation>
    </message>
</context>
</TS>
