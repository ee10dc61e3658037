// Box 44 from the back-side rows: whether and for which goods items the front and back texts are built
// anew (the questions, the choice of the front lines in the dual list and their correction), the
// document lines of the items' box 44 blocks filled from the rows, and the texts split between the
// front box and the back sheet.
#include "ui/backside/FrmBackGtd.h"

#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/BoxTextWrap.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/InfoDoc.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/BackMemValue.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/vcl/ModalDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kBox44Title = u"Формировать лицевую и оборотную стороны ?"_s;

QStringList singleExplanations() {
    return {u"Лицевая сторона графы уже заполнена."_s,
            u"При ответе \"Да\"  данные на лицевой и оборотной сторонах будут перезаписаны в соответствии с данными, "
            u"внесенными на обороте."_s,
            u"\"Нет\" - данные на лицевой и оборотной сторонах останутся без изменений"_s};
}

QString setupExplanation() {
    return u"\"Настроить\" - выбрать строки, которые будут печататься на лицевой/оборотной стороне, а также вид графы."_s;
}

QString frontTextOf(TAdditionList* item) {
    TInfoDoc* block = item ? item->Docs44() : nullptr;
    return block && block->FullMemo ? block->FullMemo->GetText().trimmed() : QString();
}

}  // namespace

// The dual list of the box 44 lines: the back lines on the left, the front lines on the right.
class TSelG44Dialog : public QDialog {
  public:
    TSelG44Dialog(const QStringList& back, const QStringList& front, QWidget* parent) : QDialog(parent) {
        setObjectName(u"dlSelG44"_s);
        setWindowTitle(u"Выберите строки, печатающиеся на лицевой стороне"_s);
        auto* grid = new QGridLayout(this);
        grid->addWidget(new QLabel(u"На обороте"_s, this), 0, 0);
        grid->addWidget(new QLabel(u"На лицевой"_s, this), 0, 2);
        backList = new QListWidget(this);
        backList->setObjectName(u"lstBack"_s);
        backList->addItems(back);
        frontList = new QListWidget(this);
        frontList->setObjectName(u"lstFront"_s);
        frontList->addItems(front);
        auto* toFront = new QPushButton(u">"_s, this);
        toFront->setObjectName(u"btnToFront"_s);
        auto* toBack = new QPushButton(u"<"_s, this);
        toBack->setObjectName(u"btnToBack"_s);
        auto* middle = new QVBoxLayout;
        middle->addStretch();
        middle->addWidget(toFront);
        middle->addWidget(toBack);
        middle->addStretch();
        grid->addWidget(backList, 1, 0);
        grid->addLayout(middle, 1, 1);
        grid->addWidget(frontList, 1, 2);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        grid->addWidget(buttons, 2, 0, 1, 3);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(toFront, &QPushButton::clicked, this, [this] { move(backList, frontList); });
        connect(toBack, &QPushButton::clicked, this, [this] { move(frontList, backList); });
    }
    static void move(QListWidget* from, QListWidget* to) {
        if (QListWidgetItem* item = from->takeItem(from->currentRow()))
            to->addItem(item);
    }
    static QStringList texts(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    QListWidget* backList;
    QListWidget* frontList;
};

TInfoLine* TFrmBackGtd::InfoLineOf(int line, int subline) const {
    auto* item = document_ ? dynamic_cast<TAdditionList*>(document_->CurrentItem()) : nullptr;
    TInfoDoc* block = item ? item->Docs44() : nullptr;
    if (!block)
        return nullptr;
    switch (line) {
        case 1:
            return subline == 1 ? block->Line1 : nullptr;
        case 2:
            return block->Line2;
        case 3:
            return subline == 0 ? block->Line3 : nullptr;
        case 4:
            return subline == 0 ? block->Line4 : nullptr;
        case 5:
            return block->Line5;
        case 6:
            return block->Line6;
        case 7:
            switch (subline) {
                case 0:
                    return block->Line7;
                case 1:
                    return block->Line7a;
                case 2:
                    return block->Line7b;
                case 3:
                    return block->Line7c;
                default:
                    return nullptr;
            }
        // The lines after the block's marked line.
        case 9:
            return block->Line9;
        case 10:
            return block->Line10;
        case 11:
            return block->Line11;
        default:
            return nullptr;
    }
}

bool TFrmBackGtd::transferBox44(int kind) {
    const TSettings* settings = Settings();
    const bool compact = settings && settings->SetAccess->CompactG44->Value;
    const bool several = GoodsList.size() > 1 && kind != 13;
    const bool offerSetup = szTemp->recordCount() > 0 && !compact;
    bool composed = false;
    const auto compose = [this, &composed] {
        if (composed)
            return;
        ComposeBox44Lines(BackLines, FrontLines);
        composed = true;
    };
    enum Answer { Yes, No, YesAll, NoAll, Continue };
    Answer answer = Yes;
    QObject* form = document_ ? document_->GetBoundForm() : nullptr;
    const auto firstItem = [this] {
        return dynamic_cast<TAdditionList*>(document_ ? document_->Item(GoodsList.value(0)) : nullptr);
    };
    if (!SideChosen && (several || !frontTextOf(firstItem()).isEmpty())) {
        while (true) {
            QStringList lines = several ? QStringList{u"\"Да для всех\" - данные будут переписаны у всех товаров"_s,
                                                      u"\"Нет для всех\" - будут сформирована лицевая сторона только для "
                                                      u"тех товаров, у которых она не заполнена"_s,
                                                      u"\"Продолжить\" - будет задаваться вопрос про каждый товар"_s}
                                        : singleExplanations();
            QList<int> buttons;
            QStringList captions;
            if (several) {
                buttons = {bkCustom, bkCustom, bkCustom};
                captions = {u"Да для всех"_s, u"Нет для всех"_s, u"Продолжить"_s};
            } else {
                buttons = {bkYes, bkNo};
            }
            if (offerSetup) {
                lines << setupExplanation();
                buttons << bkCustom;
                captions << u"Настроить"_s;
            }
            const int result = ShowMessageFormFmt(kBox44Title, mtConfirmation, lines, buttons, 0, 0, captions);
            const int setup = offerSetup ? -int(captions.size()) : 0;
            if (offerSetup && result == setup) {
                compose();
                TSelG44Dialog dialog(BackLines, FrontLines, this);
                vcl::DialogRecord record;
                record.sort = u"dlSelG44"_s;
                record.title = dialog.windowTitle();
                if (vcl::execDialog(dialog, record) != QDialog::Accepted)
                    continue;
                // The chosen lines, the rows following their lines between the two sides.
                const QStringList front = TSelG44Dialog::texts(dialog.frontList);
                const QStringList back = TSelG44Dialog::texts(dialog.backList);
                QList<uint32_t> frontRecords, backRecords;
                const auto recordOf = [this](const QString& line) {
                    if (const qsizetype i = FrontLines.indexOf(line); i >= 0)
                        return FrontRecords.value(i);
                    return BackRecords.value(BackLines.indexOf(line));
                };
                for (const QString& l : front)
                    frontRecords << recordOf(l);
                for (const QString& l : back)
                    backRecords << recordOf(l);
                FrontLines = front;
                BackLines = back;
                FrontRecords = frontRecords;
                BackRecords = backRecords;
                // The front lines once more, for correction by hand.
                QStringList corrected = FrontLines;
                if (EditLinesDialog(u"Исправьте 44-ю графу"_s, corrected, true))
                    FrontLines = corrected;
                answer = several ? YesAll : Yes;
                break;
            }
            if (several)
                answer = result == -1 ? YesAll : result == -3 ? Continue : NoAll;
            else
                answer = result == 6 ? Yes : No;
            break;
        }
    }
    if (!compact && !composed && !(answer == NoAll || (answer == No && !several)))
        compose();

    bool rebuiltAny = false;
    TAdditionList* first = nullptr;
    const int current = document_ ? document_->CurrentItemIndex() : 0;
    for (const int goods : GoodsList) {
        auto* item = dynamic_cast<TAdditionList*>(document_ ? document_->Item(goods) : nullptr);
        if (!item || !item->Docs44())
            continue;
        bool rebuild = answer == Yes || answer == YesAll;
        if (answer == Continue) {
            rebuild = frontTextOf(item).isEmpty();
            if (!rebuild) {
                QStringList lines = {u"Товар № "_s + QString::number(goods) + u"; "_s + kBox44Title};
                lines << singleExplanations();
                rebuild = ShowMessageForm(kBox44Title, mtConfirmation, lines, mbmYesNo) == 6;
            }
        } else if (answer == NoAll && several) {
            rebuild = frontTextOf(item).isEmpty();
        }
        if (!rebuild)
            continue;
        rebuiltAny = true;
        TInfoDoc* block = item->Docs44();
        if (first) {
            block->Assign(first->Docs44());
            if (item->Back44() && first->Back44())
                item->Back44()->Assign(first->Back44());
            if (item->Memo44() && first->Memo44())
                item->Memo44()->SetText(first->Memo44()->GetText());
            if (form)
                block->BindControls(form);
            continue;
        }
        first = item;
        if (kind == 13) {
            for (TInfoLine* line : {block->Line2, block->Line4, block->Line5, block->Line6})
                if (line)
                    line->ClearFields();
        } else {
            block->ClearFields();
        }
        if (item->Memo44())
            item->Memo44()->SetText(QString());
        document_->SetCurrentItem(goods);
        const auto text = [this, kind](const QString& name) {
            vcl::Field* f = szTemp->findField(BackFieldPrefix(kind, name));
            return RowFieldText(f);
        };
        const uint32_t at = szTemp->recNo();
        for (szTemp->first(); !szTemp->eof(); szTemp->next()) {
            int l = text(u"G4401"_s).toInt();
            int s = text(u"G4402"_s).toInt();
            if (text(u"G442"_s).isEmpty() && l != 11)
                continue;
            if (kind == 13 && l == 4 && s == 1) {
                l = 6;
                s = 0;
            } else if (kind == 13 && l == 3) {
                l = 5;
                s = 0;
            }
            TInfoLine* line = InfoLineOf(l, s);
            if (!line || !line->Number || !line->Number->GetText().trimmed().isEmpty())
                continue;
            line->Number->SetText(text(u"G442"_s));
            if (line->Name)
                line->Name->SetText(text(u"G444"_s));
            if (line->DateFrom)
                line->DateFrom->SetText(l == 9 ? text(u"G447"_s) : text(u"G443"_s));
            if (line->DateTo)
                line->DateTo->SetText(text(u"G447"_s));
        }
        if (composed) {
            // WrapFrontLines ends the front with the remark when anything goes to the back.
            const QStringList front = WrapFrontLines(FrontLines, BackLines);
            const QStringList back = WrapBackLines(FrontLines, BackLines);
            if (block->FullMemo)
                block->FullMemo->SetText(front.join(u"\r\n"_s));
            if (item->Memo44())
                item->Memo44()->SetText(back.join(u"\r\n"_s));
            if (kind == 7)
                for (szTemp->first(); !szTemp->eof(); szTemp->next()) {
                    szTemp->edit();
                    szTemp->fieldByName(u"SKIP_PRT"_s).setAsBoolean(FrontRecords.contains(szTemp->recNo()));
                    szTemp->post();
                }
        }
        if (at > 0 && szTemp->recordCount() > 0)
            szTemp->go(std::min(at, szTemp->recordCount()));
        if (form)
            block->BindControls(form);
    }
    if (document_ && current > 0)
        document_->SetCurrentItem(current);
    return rebuiltAny;
}
