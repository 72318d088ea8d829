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
<context>
    <name>CAnswerClassHistogram</name>
    <message>
        <source>Unanswered</source>
        <translation>未答</translation>
    </message>
</context>
<context>
    <name>CAnswerDetailInfo</name>
    <message>
        <source>Name</source>
        <translation>学生姓名</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>答题用时</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>所选答案</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>1/1Page</source>
        <translation>1/1页</translation>
    </message>
    <message>
        <source>%1/%2Page</source>
        <translation>%1/%2页</translation>
    </message>
</context>
<context>
    <name>CAnswerStatisticsInfo</name>
    <message>
        <source>Name</source>
        <translation>学生姓名</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>答题用时</translation>
    </message>
    <message>
        <source>CNum</source>
        <translation>答题数</translation>
    </message>
    <message>
        <source>CRate</source>
        <translation>正答率</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>1/1Page</source>
        <translation>1/1页</translation>
    </message>
    <message>
        <source>%1/%2Page</source>
        <translation>%1/%2页</translation>
    </message>
</context>
<context>
    <name>CAnswerDetailListItem</name>
    <message>
        <source>Not Answer</source>
        <translation>未作答</translation>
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
</context>
<context>
    <name>CAnswerStatisticsListItem</name>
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
</context>
<context>
    <name>CEmptyRecordTip</name>
    <message>
        <source>No answer record</source>
        <translation>暂无答题记录</translation>
    </message>
</context>
<context>
    <name>FormExamSetting</name>
    <message>
        <source>Choose a test paper and send it to students for self-test</source>
        <translation>选择一份试卷发给学生自测</translation>
    </message>
    <message>
        <source>Select Paper</source>
        <translation>选择试卷</translation>
    </message>
    <message>
        <source>No test papers have been added, please add them to the &quot;Paper Library&quot; outside the class</source>
        <translation>暂未添加试卷，请在课外的“试卷库”中添加</translation>
    </message>
    <message>
        <source>Exam Time</source>
        <translation>考试时长</translation>
    </message>
    <message>
        <source>(Range from 5 to 120 minutes)</source>
        <translation>（范围5~120分钟）</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Lssue Paper</source>
        <translation>下发试卷</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Please input the right duration</source>
        <translation>请输入正确的考试时长</translation>
    </message>
    <message>
        <source>failed to lssue exam paper, please check again.</source>
        <translation>下发试卷失败，请重新检查。</translation>
    </message>
    <message>
        <source>failed to save exam paper snapshot.</source>
        <translation>保存试卷快照失败。</translation>
    </message>
</context>
<context>
    <name>CExamPaperListItem</name>
    <message>
        <source>Current paper cannot be select for it has been delete</source>
        <translation>当前试卷已被删除，无法选择</translation>
    </message>
    <message>
        <source>Current paper cannot be select for it has been under carrage</source>
        <translation>当前试卷已下架，无法选择</translation>
    </message>
    <message>
        <source>%1 questions</source>
        <translation>%1题</translation>
    </message>
    <message>
        <source>%1 points total</source>
        <translation>共%1分</translation>
    </message>
</context>
<context>
    <name>CExamProgressTip</name>
    <message>
        <source>An exam in progress, and new exam papers cannot be set temporarily</source>
        <translation>考试进行中，暂时无法设置新的试卷</translation>
    </message>
</context>
<context>
    <name>FormExamRecord</name>
    <message>
        <source>No exam records for this class</source>
        <translation>本班暂无考试记录</translation>
    </message>
</context>
<context>
    <name>CExamRecordListView</name>
    <message>
        <source>Paper Name</source>
        <translation>试卷名称</translation>
    </message>
    <message>
        <source>Paper Type</source>
        <translation>试卷类型</translation>
    </message>
    <message>
        <source>Exam Progress</source>
        <translation>考试进度</translation>
    </message>
    <message>
        <source>Exam Duration</source>
        <translation>考试时长</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>CExamRecordListItem</name>
    <message>
        <source>ExamOn</source>
        <translation>进行中</translation>
    </message>
    <message>
        <source>ExamEnd</source>
        <translation>已结束</translation>
    </message>
    <message>
        <source>%1min</source>
        <translation>%1分钟</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>invalid exam id.[%1]</source>
        <translation>无效的考试id.[%1]</translation>
    </message>
</context>
<context>
    <name>CAnswerPanel</name>
    <message>
        <source>Prev Question</source>
        <translation>上一题</translation>
    </message>
    <message>
        <source>Next Question</source>
        <translation>下一题</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Are you sure to Submit Answer?</source>
        <translation>确认提交答案吗？</translation>
    </message>
    <message>
        <source>You still have %1 unanswered questions, are you sure to submit</source>
        <translation>你还有%1道题未作答，确认提交吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>SOps</source>
        <translation>单选</translation>
    </message>
    <message>
        <source>MOps</source>
        <translation>多选</translation>
    </message>
</context>
<context>
    <name>CPublishPanel</name>
    <message>
        <source>Yours:</source>
        <translation>你的答案：</translation>
    </message>
    <message>
        <source>Corrects:</source>
        <translation>正确答案：</translation>
    </message>
    <message>
        <source>Not Answer</source>
        <translation>未作答</translation>
    </message>
    <message>
        <source>SOps</source>
        <translation>单选</translation>
    </message>
    <message>
        <source>MOps</source>
        <translation>多选</translation>
    </message>
</context>
<context>
    <name>CExamDataInfo</name>
    <message>
        <source>Name</source>
        <translation>学生姓名</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>答题用时</translation>
    </message>
    <message>
        <source>Correcting</source>
        <translation>批改情况</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>1/1Page</source>
        <translation>1/1页</translation>
    </message>
    <message>
        <source>%1/%2Page</source>
        <translation>%1/%2页</translation>
    </message>
</context>
<context>
    <name>CExamDataListItem</name>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Go to Correct</source>
        <translation>去批改</translation>
    </message>
</context>
<context>
    <name>FormExamCorrecting</name>
    <message>
        <source>Submitted:</source>
        <translation>已提交：</translation>
    </message>
    <message>
        <source>Corrected:</source>
        <translation>已批改：</translation>
    </message>
    <message>
        <source>Class Total:</source>
        <translation>班级总人数：</translation>
    </message>
    <message>
        <source>Ren</source>
        <translation>人</translation>
    </message>
    <message>
        <source>No exam data</source>
        <translation>暂无答题数据</translation>
    </message>
    <message>
        <source>You can not correct for answer published</source>
        <translation>答案已公布，无法批改</translation>
    </message>
    <message>
        <source>Students can view after pushlished with correct result</source>
        <translation>公布答案后，学生可查看批改结果</translation>
    </message>
</context>
<context>
    <name>FormCorrectingPanel</name>
    <message>
        <source>Correct Info:</source>
        <translation>批改情况：</translation>
    </message>
    <message>
        <source>Corrected</source>
        <translation>完成批改</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>There is still %1 problem not corrected</source>
        <translation>还有%1道题未批改</translation>
    </message>
</context>
<context>
    <name>CCorrectingDataListItem</name>
    <message>
        <source>Keys:</source>
        <translation>答案：</translation>
    </message>
    <message>
        <source>Not Correct</source>
        <translation>未批改</translation>
    </message>
</context>
<context>
    <name>FormClassroomExam</name>
    <message>
        <source>Break through the question</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Classroom Exam</source>
        <translation>课堂考试</translation>
    </message>
    <message>
        <source>Exam Setting</source>
        <translation>考试设置</translation>
    </message>
    <message>
        <source>Exam Record</source>
        <translation>考试记录</translation>
    </message>
</context>
<context>
    <name>CExamSettingMenu</name>
    <message>
        <source>Recent Time</source>
        <translation>最近一次</translation>
    </message>
    <message>
        <source>View Data</source>
        <translation>查看数据</translation>
    </message>
    <message>
        <source>Retake Exam</source>
        <translation>重新考试</translation>
    </message>
    <message>
        <source>*Click to open the latest test data*</source>
        <translation>*点击打开最近一次考试数据*</translation>
    </message>
    <message>
        <source>Failed to view exam data</source>
        <translation>查看考试数据失败</translation>
    </message>
</context>
<context>
    <name>FormAnswerResult</name>
    <message>
        <source>Answer info</source>
        <translation>答题情况</translation>
    </message>
    <message>
        <source>Answering</source>
        <translation>答题中...</translation>
    </message>
    <message>
        <source>Answering...</source>
        <translation>答题中...</translation>
    </message>
    <message>
        <source>Answer End</source>
        <translation>答题结束</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束答题</translation>
    </message>
    <message>
        <source>Another</source>
        <translation>再来一题</translation>
    </message>
    <message>
        <source>Publish Answer</source>
        <translation>公布答案</translation>
    </message>
    <message>
        <source>Hide Answer</source>
        <translation>隐藏答案</translation>
    </message>
    <message>
        <source>Are you sure end answer?</source>
        <translation>确定结束答题吗？</translation>
    </message>
    <message>
        <source>After the end, students cannot answer.</source>
        <translation>结束后，学生不可再作答</translation>
    </message>
    <message>
        <source>Are you sure to have another question?</source>
        <translation>确定再来一题吗？</translation>
    </message>
    <message>
        <source>Restarting to answer the question will not save the current question data.</source>
        <translation>重新开始答题将不保存当前题目数据</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>FormEndAnswerTip</name>
    <message>
        <source>End of answer, click &quot;Publish Answer&quot; to show analysis card on the student side.Please click &quot;Hide Answer&quot; to close the answer sheet.</source>
        <translation>答题结束，你可以点击「公布答案」，学生端会出现答题解析卡，讲解结束后请记得「隐藏答案」来关闭学生答题卡。</translation>
    </message>
</context>
<context>
    <name>FormPartQuestionResult</name>
    <message>
        <source>Statistic</source>
        <translation>答题统计</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>答题明细</translation>
    </message>
    <message>
        <source>People:</source>
        <translation>答题人数：</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>正确率：</translation>
    </message>
    <message>
        <source>Answer:</source>
        <translation>正确答案：</translation>
    </message>
</context>
<context>
    <name>FormQuestionNavigation</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>FormTotalQuestionResult</name>
    <message>
        <source>Submit Rate</source>
        <translation>主动提交率</translation>
    </message>
    <message>
        <source>Correct Rate</source>
        <translation>正确率</translation>
    </message>
    <message>
        <source>Submit Num</source>
        <translation>主动提交人数</translation>
    </message>
</context>
<context>
    <name>FormCompetitiveAnswer</name>
    <message>
        <source>Start ComAnswer</source>
        <translation>开始抢答</translation>
    </message>
    <message>
        <source>CompAnswer</source>
        <translation>抢答</translation>
    </message>
    <message>
        <source>Wait Result</source>
        <translation>等待结果</translation>
    </message>
    <message>
        <source>Competing</source>
        <translation>抢答中</translation>
    </message>
    <message>
        <source>Prepare Compete</source>
        <translation>准备抢答</translation>
    </message>
    <message>
        <source>Failed to Compete</source>
        <translation>抢答失败</translation>
    </message>
</context>
<context>
    <name>CompeteResultPanel</name>
    <message>
        <source>Compete Success</source>
        <translation>抢答成功</translation>
    </message>
    <message>
        <source>NoResponders</source>
        <translation>无人抢答</translation>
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
        <source>3s Close</source>
        <translation>3s关闭</translation>
    </message>
    <message>
        <source>%1s Close</source>
        <translation>%1s关闭</translation>
    </message>
</context>
</TS>
