// Box text limits: a multi-line box prints into a box of fixed size, so the user may limit its lines and
// their length (kept in TALVIR.INI per window class). When the memo editor's text no longer fits, the
// window asks whether to cut it, to go on typing or to carry the surplus lines of a goods description into
// the back side; and it sets the editors' read-only option for the boxes that only their pickers fill.
#include "ui/docwindow/DocShowForm.h"

#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/text/PathText.h"
#include "core/ui/AskOnce.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "core/ui/MessageDialogEx.h"
#include "model/boxes/BackSideKinds.h"
#include "model/documents/ArchivModule.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/IniFile.h"
#include "ui/kit/frmMemoLimit.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kGoodsDescBox = u"dbeFV31DESC"_s;

bool memoLimitsIsBox(const QObject* box, const QString& name) {
    return box && box->objectName().compare(name, Qt::CaseInsensitive) == 0;
}

// Boxes that only their pickers fill.
bool memoLimitsPickerOnly(const QObject* box) {
    static const QStringList names{u"dbeFV18"_s,   u"dbeFV18A"_s,  u"dbeFV18B"_s,     u"dbeFV21"_s,   u"dbeFV21A"_s,
                                   u"dbeFV21B"_s,  u"dbeFV29B"_s,  u"dbeFV31NK"_s,    u"dbeFV31N"_s,  u"dbeFV31L"_s,
                                   u"dbeFV31_PWRN"_s, u"dbeFV31_10"_s, u"dbeFV31B"_s, u"dbeFV20D"_s,  u"dbeFV24B"_s,
                                   u"dbeFV20A"_s,  u"dbeFV20B"_s,  u"dbeFV22A"_s,     u"dbeFV25"_s,   u"dbeFV26"_s,
                                   u"dbeFV2HD_3"_s, u"dbeFV8HD_3"_s};
    return box && names.contains(box->objectName(), Qt::CaseInsensitive);
}

}  // namespace

void TDocShowForm::SetMemoLimits() {
    auto* memo = qobject_cast<TExtMemo*>(CurrentControl());
    if (!memo) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"Для этого поля ограничение на количество строк не предусмотрено"_s,
                 rtl::mbOK);
        return;
    }
    const int maxLines = memo->property("MaxLines").toInt();
    const int maxLineSize = memo->property("MaxLineSize").toInt();
    int lines = std::abs(maxLines);
    int size = maxLineSize < 0 ? -maxLineSize : 0;
    if (!EditMemoLimits(lines, size))
        return;
    win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    const QString section = ClassName();
    const QString name = memo->objectName();
    if (lines != 0) {
        ini.writeString(section, name + u"_LinesCount"_s, QString::number(lines));
        memo->setProperty("MaxLines", -lines);
    } else {
        ini.deleteKey(section, name + u"_LinesCount"_s);
        memo->setProperty("MaxLines", 0);
        size = 0;
    }
    if (size != 0) {
        ini.writeString(section, name + u"_LineSize"_s, QString::number(size));
        memo->setProperty("MaxLineSize", -size);
    } else {
        memo->setProperty("MaxLineSize", 0);
        ini.deleteKey(section, name + u"_LineSize"_s);
    }
    // An open editor on the box takes the new limits at once.
    if (!memoEditorVisible() || boxOfEditor(FMemoEditor) != memo)
        return;
    FMemoEditor->SetMaxLineSize(size);
    if (size != 0) {
        FMemoEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
        FMemoEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        FMemoEditor->setToolTip(TrimRightSpaces(memo->toolTip()) + QStringLiteral(" (%1x%2)").arg(lines).arg(size));
    } else {
        FMemoEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        FMemoEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FMemoEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FMemoEditor->setToolTip(memo->toolTip());
    }
    memo->SetWordWrap(FMemoEditor->lineWrapMode() != QPlainTextEdit::NoWrap);
    // Setting the line limit checks the text again, which may ask the overflow question.
    FMemoEditor->SetMaxLines(lines);
}

int TDocShowForm::MemoLimitExceeded(TLimitMemo* memo) {
    if (!memo || memo != FMemoEditor)
        return 0;
    QObject* box = boxOfEditor(FMemoEditor);
    if (memoLimitsIsBox(box, kGoodsDescBox))
        return GoodsDescLimitExceeded(memo);
    if (!memoEditorVisible() || !qobject_cast<TExtMemo*>(box))
        return 0;
    QAction* target = nullptr;
    if (currentValue_ &&
        currentValue_->StoredFieldName().compare(GoodsDescFieldName(uint8_t(FDocKind)), Qt::CaseInsensitive) == 0)
        target = BackCommandOfKind(5);
    const QStringList lines = FMemoEditor->Lines();
    QString last = lines.isEmpty() ? QString() : lines.last();
    last.remove(QRegularExpression(u"\\s"_s));
    int answer = 0;
    if (last.toUpper().contains(u"СМ.НАОБОР") && lines.size() == FMemoEditor->MaxLines() + 1) {
        answer = rtl::mrIgnore;
    } else {
        QStringList buttons;
        if (target)
            buttons << u"!All;-> оборот|2|Продолжить ввод данных|на оборотной стороне документа"_s;
        buttons << u"OK;Закончить|0|Закончить редактирование и|перейти к следующему полю.|ВНИМАНИЕ! \"Лишние\" данные будут обрезаны!"_s
                << u"Ignore;Продолжить|1|Продолжить редактирование.|ВНИМАНИЕ! Возможно, введенный текст|не уместится в поле печати!"_s;
        rtl::DlgButtons set = rtl::mbOK | rtl::mbIgnore;
        if (target)
            set = set | rtl::mbAll;
        answer = AskOnce(u"GTDMemoLimit"_s, u"Введенная информация не помещается в поле"_s, mdtWarning, set, buttons,
                         {}, false, u"Больше не спрашивать"_s);
    }
    // An answer remembered at a box with a back side means "Закончить" where there is none.
    if (answer == rtl::mrAll && !target)
        answer = rtl::mrOk;
    if (answer == rtl::mrOk) {
        FMemoEditor->ApplyLimits();
        PostMoveOn(1);
    } else if (answer == rtl::mrIgnore) {
        liftMemoLimits();
    } else if (answer == rtl::mrAll) {
        if (!carrySurplusToBackSide())
            return 0;
        liftMemoLimits();
        target->trigger();
        PostMoveOn(1);
    }
    return 0;
}

int TDocShowForm::GoodsDescLimitExceeded(TLimitMemo* memo) {
    if (!memo || memo != FMemoEditor)
        return 0;
    QAction* target = BackCommandOfKind(5);
    if (FMemoEditor->Lines().size() > FMemoEditor->MaxLines() && !carrySurplusToBackSide())
        return 0;
    liftMemoLimits();
    if (target)
        target->trigger();
    PostMoveOn(1);
    return 0;
}

QWidget* TDocShowForm::boxOfEditor(QWidget* editor) const {
    // The editor's tag holds the box's component index; a box made without an owner is the edited one.
    if (auto* box = qobject_cast<QWidget*>(vcl::component(this, vcl::tag(editor))))
        return box;
    return (editor == FEditor || editor == FMemoEditor) ? editedBox_.data() : nullptr;
}

void TDocShowForm::liftMemoLimits() {
    FMemoEditor->SetMaxLineSize(0);
    FMemoEditor->SetMaxLines(0);
}

bool TDocShowForm::carrySurplusToBackSide() {
    const int maxLines = FMemoEditor->MaxLines();
    const QStringList lines = FMemoEditor->Lines();
    if (lines.size() <= maxLines)
        return true;
    TArchivModule* module = DocArchivModule();
    TLTable* back = module ? module->Table(3) : nullptr;
    const TArcDocument* doc = CurrentDocument();
    // The text stays whole when the back side cannot take it: nothing typed is cut off and lost.
    auto refuse = [this] {
        liftMemoLimits();
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Не удалось открыть оборот документа: текст оставлен в поле полностью."_s, rtl::mbOK);
        return false;
    };
    if (!back || !doc)
        return refuse();
    const bool wasOpen = back->GetActive();
    if (!wasOpen && back->OpenWithRetry() != orDone)
        return refuse();
    const QStringList surplus = lines.mid(maxLines);
    std::optional<QString> text;
    try {
        if (ReadBackSideLines(*back, doc->CurrentItemIndex(), 5, false, nullptr, true)) {
            QStringList stored = SplitTextLines(back->GetText(u"FIELD_DATA"_s));
            while (!stored.isEmpty() && stored.last().trimmed().isEmpty())
                stored.removeLast();
            text = JoinTextLines(stored + surplus);
        } else {
            text = JoinTextLines(surplus);
        }
    } catch (const std::exception&) {
        text.reset();
    }
    if (!wasOpen)
        back->Close();
    if (!text)
        return refuse();
    FBackSideText = *text;
    FMemoEditor->ApplyLimits();
    return true;
}

void TDocShowForm::PrepareEditorForBox(QWidget* editor) {
    if (!editor)
        return;
    QObject* box = boxOfEditor(editor);
    if (memoLimitsIsBox(box, kGoodsDescBox) && FDocKind == 0) {
        // That description is edited in its own editor.
        FMemoEditor->setReadOnly(true);
        return;
    }
    FMemoEditor->setReadOnly(false);
    if (memoLimitsPickerOnly(box))
        FEditor->setReadOnly(true);
    else if (qobject_cast<TExtLabelVar*>(box))
        FEditor->setReadOnly(false);
}
