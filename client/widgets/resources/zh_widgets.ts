<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the widget kit, one context per class. Every area keeps
     its own file here (client/<area>/resources/zh_<area>.ts); the build merges
     them all into ":/res/language/zh.qm". -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CCommonSearchEdit</name>
    <message>
        <source>search student</source>
        <translation>搜索学生</translation>
    </message>
</context>
<context>
    <name>CCommonTipDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CExpandContractWidget</name>
    <message>
        <source>%1 Useful</source>
        <translation>%1 有用</translation>
    </message>
    <message>
        <source>%1 Useless</source>
        <translation>%1 无用</translation>
    </message>
    <message>
        <source>Thank you for your support</source>
        <translation>感谢您的支持</translation>
    </message>
    <message>
        <source>we will hard word to help you next time</source>
        <translation>我会努力学习，希望下次帮到您</translation>
    </message>
</context>
</TS>
