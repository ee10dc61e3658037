// Box 44 rows in the back-side editor: new and edited rows of kinds 7 and 11 go through the box 44 documents
// dialog (FrmGR44.h); the field panel greys and relabels the fields by the row's category, sub-category, the
// regime and the direction; kind 7 shows only the fields of the row's category; and the
// certification-obligation row is kept in line with the goods item without showing the window.
#include "ui/backside/FrmBackGtd.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/boxes/BackTransport.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "ui/backside/BackSideHooks.h"
#include "ui/backside/FrmGR44.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCertificationText = u"Обязательство сертификации товара (Приказ ГТК ЗРН №134 от 23.04.2014)"_s;

// The fields of the kind 7 layout, in order, and the masks of G444 .. G44NV by row and sub-row.
const QStringList& layoutFields() {
    static const QStringList fields = {u"G4401"_s, u"G4402"_s, u"G444"_s,    u"G442"_s,    u"G443"_s, u"G440"_s,
                                       u"G441"_s,  u"G441A"_s, u"G445"_s,    u"G446"_s,    u"G447"_s, u"G4480ET"_s,
                                       u"G4481ET"_s, u"G442R"_s, u"G44S"_s,  u"G44KV"_s,   u"G44NV"_s};
    return fields;
}

QString layoutMask(int row, int subrow) {
    switch (row) {
        case 1:
        case 5:
            return u"xxx---xxx------"_s;
        case 2:
        case 10:
            return u"xxx------------"_s;
        case 3:
            return subrow == 0 ? u"xxx----xx--xxxx"_s : subrow == 1 ? u"xxx------------"_s : QString();
        case 4:
            return subrow == 0 || subrow == 2 ? u"xxx----xx--xxxx"_s : subrow == 1 ? u"xxx------------"_s : QString();
        case 6:
            return u"xxx-x-xxx------"_s;
        case 7:
            return subrow >= 0 && subrow <= 4 ? u"xxxx-xxxx------"_s : QString();
        case 8:
            return u"xxxx--xxx---x--"_s;
        case 9:
            return u"xxxxxxxxxxxxxxx"_s;
        case 11:
            return u"x-x------------"_s;
        default:
            return QString();
    }
}

}  // namespace

void TFrmBackGtd::RunBox44Dialog(int documentKind, bool edit) {
    TfrmGR44 dialog(this);
    dialog.StartGroup = regimeCode_;
    dialog.LinesTable = szTemp;
    dialog.DocKind = documentKind;
    dialog.EditExisting = edit;
    dialog.CurrentGoods = goodsNumber_;
    dialog.GoodsCount = document_ ? document_->ItemCount() : 0;
    dialog.Execute();
    // A line of a kind the book does not know is offered for deletion; a new line that was never
    // written leaves the stored ones alone.
    if (!dialog.DocumentFound && edit)
        Delete();
}

void TFrmBackGtd::NewBox44Row(int documentKind) {
    RunBox44Dialog(documentKind, false);
}

void TFrmBackGtd::EditBox44Row(int documentKind) {
    RunBox44Dialog(documentKind, true);
}

void TFrmBackGtd::setCaption(const QString& labelName, const QString& text) {
    auto* label = qobject_cast<QLabel*>(panelControl(QString(), labelName));
    if (!label)
        return;
    // The first caption is kept: the next Prepare puts it back before it changes it again.
    if (!savedCaptions_.contains(labelName))
        savedCaptions_.insert(labelName, label->text());
    label->setText(text);
}

void TFrmBackGtd::restoreCaptions() {
    for (auto it = savedCaptions_.cbegin(); it != savedCaptions_.cend(); ++it)
        if (auto* label = qobject_cast<QLabel*>(panelControl(QString(), it.key())))
            label->setText(it.value());
}

void TFrmBackGtd::prepareBox44() {
    const QString p = BackFieldPrefix(kind_, u"G"_s);
    const auto entry = [this, &p](const QString& suffix) {
        return qobject_cast<vcl::PictureEdit*>(panelControl(u"edFld"_s, p + suffix));
    };
    const auto intOf = [](vcl::PictureEdit* e) { return e ? e->value().trimmed().toInt() : 0; };
    const int row = intOf(entry(u"4401"_s));
    const int subrow = intOf(entry(u"4402"_s));
    auto* codeEntry = qobject_cast<vcl::PictureEdit*>(panelControl(u"edFld"_s, u"G441"_s));
    const QString code = codeEntry ? codeEntry->value().trimmed() : QString();
    const bool ac = code == u"АС"_s;
    const auto grey = [this](QWidget* w, bool on) {
        if (w)
            on ? DisableControl(w) : EnableControl(w);
    };
    // 1. Rows 10 and 11 edit only what they hold.
    if (row == 10 || row == 11) {
        QString list = u"|G4401|G442|G444|G443|K4401|K442|K444|K443|"_s;
        const auto fillName = [&entry](const QString& text) {
            if (vcl::PictureEdit* name = entry(u"444"_s); name && name->value().trimmed().isEmpty())
                name->setValue(text);
        };
        if (row == 10 && regimeCode_ == 2) {
            list += u"G446|"_s;
            fillName(u"Разрешение на реэкспорт"_s);
            setCaption(u"lbFld"_s + p + u"446"_s, u"Срок вывоза при реэкспорте"_s);
        } else if (row == 10 && (regimeCode_ == 21 || regimeCode_ == 22)) {
            fillName(u"Договор с владельцем таможенного склада"_s);
        } else if (row == 10 && regimeCode_ == 25) {
            fillName(u"Разрешение на уничтожение"_s);
        } else if (row == 11 && regimeCode_ >= 4 && regimeCode_ <= 7) {
            list = u"|G4401|K4401|G443|K443|"_s;
            setCaption(u"lbFld"_s + p + u"443"_s, u"Срок обратного вывоза (ввоза) до..."_s);
        }
        for (vcl::PictureEdit* e : sbFields->widget()->findChildren<vcl::PictureEdit*>())
            grey(e, !list.contains(u'|' + e->property("FieldName").toString().toUpper() + u'|'));
    }
    // 2. The sub-row.
    if (vcl::PictureEdit* sub = entry(u"4402"_s)) {
        if (row == 1 || row == 5 || row == 6 || row == 8 || row == 10 || row == 11)
            grey(sub, true);
        else if (row == 9)
            grey(sub, !(document_ && document_->IsExport()));
        else
            grey(sub, false);
    }
    // 3. The conditional release document keeps its rows.
    if (kind_ == 13) {
        if (row == 2)
            grey(entry(u"4401"_s), true);
        if (row == 3 || row == 4) {
            grey(entry(u"4401"_s), true);
            if (entry(u"4402"_s) && !entry(u"4402"_s)->value().trimmed().isEmpty())
                grey(entry(u"4402"_s), true);
        }
    }
    // 4. The benefit document.
    if (const TAvailField* f = FieldOf(p + u"441A"_s))
        if (auto* label = qobject_cast<QLabel*>(panelControl(u"lbFld"_s, f->Name)))
            label->setText(QString(f->Caption).replace(u'|', u'\n'));
    grey(entry(u"441A"_s), !(row == 7 && (subrow == 1 || subrow == 4)));
    // 5. The registration number.
    if (vcl::PictureEdit* reg = entry(u"442R"_s)) {
        bool open = false;
        const bool import = document_ && document_->IsImport();
        if (import && document_->GetDocKind() != 0) {
            open = true;
        } else if (import) {
            if (auto* dcl = dynamic_cast<TDclTypeDocument*>(document_); dcl && dcl->tzGR18 && dcl->tzGR18->CodeVid) {
                const int vid = dcl->tzGR18->CodeVid->Code()->GetText().trimmed().toInt();
                open = vid == 30 || vid == 31 || vid == 39;
            }
        }
        if (!open)
            open = row == 9 && (subrow == 2 || ac);
        grey(reg, !open);
    }
    // 6. Captions.
    auto* number = entry(u"442"_s);
    auto* numberButton = qobject_cast<QToolButton*>(panelControl(u"abtn"_s, p + u"442"_s));
    QLabel* numberName =
        number ? qobject_cast<QLabel*>(panelControl(QString(), number->property("NameLabel").toString())) : nullptr;
    if (row == 9 && subrow == 2) {
        setCaption(u"lbFld"_s + p + u"442"_s, u"Регистрационный номер\nреестра в налоговом органе"_s);
        setCaption(u"lbFld"_s + p + u"442R"_s, u"Код налогового органа"_s);
        setCaption(u"lbFld"_s + p + u"44S"_s, u"Порядковый № товара в реестре"_s);
    } else {
        const bool route = row == 9 && ac;
        setCaption(u"lbFld"_s + p + u"442"_s, route ? u"Код маршрута"_s : u"Номер документа"_s);
        if (number) {
            if (!number->property("BuiltWidth").isValid())
                number->setProperty("BuiltWidth", number->minimumWidth());
            const int narrow = QFontMetrics(number->font()).horizontalAdvance(u"WWW"_s);
            number->setMinimumWidth(route ? narrow : number->property("BuiltWidth").toInt());
            number->setMaximumWidth(route ? narrow + 8 : QWIDGETSIZE_MAX);
        }
        if (numberButton)
            numberButton->setVisible(route);
        if (numberName)
            numberName->setVisible(route);
        setCaption(u"lbFld"_s + p + u"442R"_s, kind_ == 7 ? u"Регистрационный номер договора"_s : u"Рег.№ трансп. док-та"_s);
        setCaption(u"lbFld"_s + p + u"44S"_s, route ? u"Количество км сопровождения"_s : u"Сумма договора"_s);
    }
    // 7. The document category.
    grey(entry(u"441"_s), !(row == 6 || row == 9));
    // 8. The act of the border crossing or of the customs escort.
    if (row == 9 && ac) {
        setCaption(u"lbFldG4480ET"_s, u"№ акта тамож. сопровождения"_s);
        setCaption(u"lbFldG4481ET"_s, u"Дата акта тамож. сопровождения"_s);
    } else {
        setCaption(u"lbFldG4480ET"_s, u"№ акта о пересечении границы"_s);
        setCaption(u"lbFldG4481ET"_s, u"Дата акта о пересеч.\nграницы/фактич.вывоза"_s);
    }
}

bool TFrmBackGtd::ApplyBox44Layout(int row, int subrow) {
    const QString mask = layoutMask(row, subrow);
    if (mask.isEmpty())
        return false;
    ShowBox44Fields(u"xx"_s + mask, subrow, row);
    return false;
}

void TFrmBackGtd::ShowBox44Fields(const QString& mask, int subrow, int row) {
    const auto entryOf = [this](const QString& name) {
        return qobject_cast<vcl::PictureEdit*>(panelControl(u"edFld"_s, name));
    };
    int shownSubrow = subrow;
    if (row == 1 || row == 2 || (row >= 5 && row <= 11 && row != 7) || (row == 3 && subrow > 1) ||
        (row == 4 && subrow > 2) || (row == 7 && subrow > 4))
        shownSubrow = 0;
    if (vcl::PictureEdit* sub = entryOf(u"G4402"_s))
        sub->setValue(QString::number(shownSubrow));
    for (const char* name : {"G4401", "G441", "G441A", "G44NV"})
        if (vcl::PictureEdit* e = entryOf(QString::fromLatin1(name)))
            EnableControl(e);
    const QString code = entryOf(u"G441"_s) ? entryOf(u"G441"_s)->value().trimmed() : QString();
    int top = 64;
    const QStringList& fields = layoutFields();
    for (int i = 0; i < fields.size(); ++i) {
        const QString& name = fields[i];
        vcl::PictureEdit* entry = entryOf(name);
        if (!entry)
            continue;
        QWidget* panel = panelControl(u"edPnl"_s, name);
        bool shown = i < mask.size() && mask[i] == u'x';
        if (row == 9 && code != u"АС"_s && (name == u"G442R"_s || name == u"G4480ET"_s || name == u"G4481ET"_s))
            shown = false;
        if (name == u"G4401"_s)
            continue;
        if (name == u"G4402"_s) {
            if (shown)
                entry->setEnabled(false);
            continue;
        }
        if (!shown) {
            entry->setValue(QString());
            if (panel)
                panel->hide();
            continue;
        }
        if (panel) {
            panel->show();
            panel->setEnabled(true);
        }
        top += 32;
        entry->show();
        EnableControl(entry);
        entry->setEnabled(name != u"G44NV"_s);
        if (QWidget* label = panelControl(u"lbFld"_s, name))
            label->show();
        if (auto* button = qobject_cast<QToolButton*>(panelControl(u"abtn"_s, name))) {
            button->show();
            button->setStyleSheet(u"background-color: lime"_s);
        }
        if (row == 11 && name == u"G444"_s) {
            if (regimeCode_ == 4)
                entry->setValue(u"СРОК ОБРАТНОГО ВВОЗА"_s);
            else if (regimeCode_ == 5)
                entry->setValue(u"СРОК ОБРАТНОГО ВЫВОЗА"_s);
            entry->setEnabled(false);
        }
    }
    resize(720, top + 105);
    memBackPrint->setFixedHeight(0);
}

void TFrmBackGtd::SyncCertificationRow(bool required, QList<int>* goodsList, const QString* presetText,
                                       int helpContext, TLTable& back, TArcDocument* document) {
    if (helpContext != 0)
        SetHelpContext(helpContext);
    const int goods = document ? document->CurrentItemIndex() : 0;
    try {
        if (!PrepareEditor(document, back, goods, presetText, 7)) {
            ReleaseBackTable();
            return;
        }
        // The transfer to the front takes Yes without asking.
        SideChosen = true;
        if (szTemp->state() != vcl::DatasetState::Browse)
            szTemp->post();
        szTemp->first();
        DeleteEmptyRows();
        if (const int found = FindCertificationRow(); found > 0) {
            szTemp->go(uint32_t(found));
            szTemp->deleteRecord();
            packTemp();
        }
        if (required) {
            szTemp->append();
            szTemp->fieldByName(u"G4401"_s).setAsString(u"8"_s);
            szTemp->fieldByName(u"G4402"_s).setAsString(u"0"_s);
            szTemp->fieldByName(u"G444"_s).setAsString(kCertificationText);
            szTemp->fieldByName(u"G44CODE"_s).setAsString(u"0800003"_s);
            szTemp->fieldByName(u"G441A"_s).setAsString(u"**"_s);
            szTemp->fieldByName(u"SKIP_PRT"_s).setAsBoolean(true);
            szTemp->post();
        }
        SaveBackSide(*this, back);
        BindRedisplayQueue(document, document ? document->GetBoundForm() : nullptr);
        if (goodsList)
            *goodsList = GoodsList;
    } catch (...) {
        ReleaseBackTable();
        throw;
    }
    ReleaseBackTable();
}
