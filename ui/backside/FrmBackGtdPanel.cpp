// The field panel of the back-side editor: one labelled entry per field of the kind, built from the field
// list when the temporary table opens; a row copied into it and back; the greying of fields by the row.
#include "ui/backside/FrmBackGtd.h"

#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/ui/frmErrorMessage.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/PictureMask.h"
#include "ui/backside/BackSideHooks.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives false while no settings are available, and text fields then take the "X" picture instead
// of "!". AddFieldPanel reads it once per field, so a changed setting reaches the entries only
// when the panel is built again.
bool panelUpperCase() {
    const TSettings* settings = Settings();
    return settings && settings->Documents->UpperCase->Value;
}

// Dates of the panel: stored two-digit years and those typed read from 1980 on.
constexpr int kPanelDateEpoch = 1980;

// Day 0 stands for no date and gives an empty text. The result is always dd.mm.yyyy with leading
// zeros, whatever the locale.
QString dateText(int64_t day) {
    if (day == 0)
        return QString();
    int year = 0, month = 0, dayOfMonth = 0;
    rtl::decodeDate(rtl::DateTime(day), year, month, dayOfMonth);
    // A year before 1960 is taken as a two-digit year stored in the wrong century: 15.03.1925 is
    // shown as 15.03.2025, while 1960 and later stay as they are.
    if (year < 1960)
        year += 100;
    return u"%1.%2.%3"_s.arg(dayOfMonth, 2, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0')).arg(year, 4, 10, QChar(u'0'));
}

}  // namespace

// Number columns go through a double, which drops padding and trailing zeros: " 12.500" becomes
// "12.5". Text that does not parse as a number, blank included, gives an empty string and not "0".
// A null field gives an empty string too.
QString RowFieldText(const vcl::Field* field) {
    if (!field)
        return QString();
    if (field->dataType() == 'N' || field->dataType() == 'F') {
        bool ok = false;
        const double x = field->text().trimmed().toDouble(&ok);
        // 15 significant digits are what a double carries reliably, so 0.1 comes back as "0.1"
        // without binary noise.
        return ok ? QString::number(x, 'g', 15) : QString();
    }
    return field->asString().trimmed();
}

// Numeric entries are read from the mask's number and not from the displayed text, so the
// picture's fill characters do not get into the result. An entry without a mask, or of another
// type, returns its value unchanged.
QString PanelEntryText(vcl::PictureEdit* entry) {
    if (!entry)
        return QString();
    const vcl::PictureType type = entry->dataType();
    if ((vcl::isIntegerType(type) || vcl::isFloatType(type)) && entry->mask()) {
        // An untouched numeric entry must give an empty text, because StoreRowFromPanel clears the
        // column for that; a "0" here would store a zero nobody typed.
        if (entry->mask()->isEmpty())
            return QString();
        const std::optional<double> x = entry->mask()->number();
        return x ? QString::number(*x, 'g', 15) : QString();
    }
    return entry->value();
}

// The counterpart of PanelEntryText. For a numeric entry, text that does not parse, blank
// included, empties the entry instead of leaving the previous row's number in it.
void SetPanelEntryText(vcl::PictureEdit* entry, const QString& text) {
    if (!entry)
        return;
    const vcl::PictureType type = entry->dataType();
    if ((vcl::isIntegerType(type) || vcl::isFloatType(type)) && entry->mask()) {
        bool ok = false;
        const double x = QString(text).trimmed().replace(u',', u'.').toDouble(&ok);
        if (ok) {
            // The number is set on the mask directly, past the entry itself, so the entry has to
            // be refreshed to show it.
            entry->mask()->setNumber(x);
            entry->refresh();
        } else {
            entry->setValue(QString());
        }
        return;
    }
    entry->setValue(text);
}

// keepBlanks is optional and is reset first, so a caller that passes it gets a defined answer for
// every field type. Types other than C, D and N have no picture.
QString BackFieldPicture(const TAvailField& field, bool upperCase, bool* keepBlanks) {
    if (keepBlanks)
        *keepBlanks = false;
    QString mask = field.Mask;
    switch (field.Type.unicode()) {
        case u'C':
            // A leading backslash and "<" is a marker and not part of the picture: it is cut off,
            // and the field's text is then loaded and stored without trimming.
            if (mask.startsWith(u"\\<"_s)) {
                mask = mask.mid(2);
                if (keepBlanks)
                    *keepBlanks = true;
            }
            // Without a mask of its own the field gets one picture character per position: width 5
            // gives "!!!!!" in upper-case mode and "XXXXX" otherwise.
            if (mask.trimmed().isEmpty())
                mask = QString(field.Width, upperCase ? u'!' : u'X');
            return mask;
        case u'D':
            // "/" shows the date separator.
            return mask.trimmed().isEmpty() ? u"dd/mm/yyyy"_s : mask;
        case u'N': {
            QString digits(field.Width, u'9');
            // Width counts the decimal point. Width 8 with 2 decimals puts the point at index 8 -
            // 2 - 1 = 5, giving "99999.99". The check that Width exceeds Decimals keeps the index
            // from going below 0; otherwise the picture stays all digits.
            if (field.Decimals > 0 && field.Width > field.Decimals)
                digits[field.Width - field.Decimals - 1] = u'.';
            return digits;
        }
        default:
            return QString();
    }
}

// Builds a VCL-style edit mask of three parts separated by ";". A text field of width 3 gives
// "ccc;0; ", a number of width 8 with 2 decimals "99999.99;0; ". Memo and unknown types get no
// mask.
QString BackGridMask(const TAvailField& field) {
    switch (field.Type.unicode()) {
        case u'C':
            return QString(field.Width, u'c') + u";0; "_s;
        case u'D':
            return u"90.00.00;1; "_s;
        case u'N':
            return BackFieldPicture(field, false) + u";0; "_s;
        case u'L':
            return u"LLLLl;0; "_s;
        default:
            return QString();
    }
}

// Controls of the panel are found by object name, prefix plus field name, at any depth: "edFld" is
// the entry, "lbFld" its caption, "abtn" its picker button, "mem" a memo, "edPnl" the row holding
// them. The match is case-sensitive. Null is a normal result, since a kind has only the fields of
// its list, so callers must test it.
QWidget* TFrmBackGtd::panelControl(const QString& prefix, const QString& name) const {
    return sbFields->widget()->findChild<QWidget*>(prefix + name);
}

// Deleting the direct children is enough, because each row panel owns its caption, entry, button
// and name label. The inner widget and its layout stay for the next build. Pointers to panel
// controls kept elsewhere are dangling after this unless they are QPointers.
void TFrmBackGtd::clearPanel() {
    QWidget* inner = sbFields->widget();
    for (QWidget* child : inner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    firstControl_ = nullptr;
    memoControl_ = nullptr;
}

// Adds the controls of one field and returns the edit mask for its grid column. The object names
// and properties set here are what loading, storing, greying and the pickers later search by, so a
// renamed prefix has to change in all of them.
QString TFrmBackGtd::AddFieldPanel(int& top, const TAvailField& field) {
    QWidget* inner = sbFields->widget();
    auto* panel = new QWidget(inner);
    panel->setObjectName(u"edPnl"_s + field.Name);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(15, 2, 2, 2);
    // "|" in a caption marks a line break; the panel height below is taken from the label so that
    // a caption of several lines fits.
    auto* label = new QLabel(QString(field.Caption).replace(u'|', u'\n'), panel);
    label->setObjectName(u"lbFld"_s + field.Name);
    label->setFixedWidth(225);
    row->addWidget(label);
    inner->layout()->addWidget(panel);
    // A memo field gets its caption row and a separate text box under it, then returns early: it
    // has no picture, picker, companion label or grid mask, and no FieldExit connection.
    if (field.Type == u'M') {
        panel->setFixedHeight(std::max(18, label->sizeHint().height() + 4));
        label->setText(u"  "_s + field.Caption);
        auto* memo = new QPlainTextEdit(inner);
        memo->setObjectName(u"mem"_s + field.Name);
        inner->layout()->addWidget(memo);
        memoControl_ = memo;
        if (!firstControl_)
            firstControl_ = memo;
        top += panel->height() + memo->sizeHint().height();
        return QString();
    }
    panel->setFixedHeight(std::max(32, label->sizeHint().height() + 4));
    top += panel->height();
    auto* entry = new vcl::PictureEdit(panel);
    entry->setObjectName(u"edFld"_s + field.Name);
    entry->setProperty("FieldName", field.Name);
    bool keepBlanks = false;
    const QString picture = BackFieldPicture(field, panelUpperCase(), &keepBlanks);
    entry->setProperty("KeepBlanks", keepBlanks);
    // The type decides how PanelEntryText and SetPanelEntryText treat the entry: only integer and
    // float types go through the mask's number.
    if (field.Type == u'N')
        entry->setDataType(field.Decimals > 0 ? vcl::PictureType::Double : vcl::PictureType::LongInt);
    else if (field.Type == u'D')
        entry->setDataType(vcl::PictureType::Date);
    entry->setEpoch(kPanelDateEpoch);
    if (!picture.trimmed().isEmpty()) {
        entry->setPictureMask(picture);
        entry->setMaxLength(int(picture.size()));
    }
    const QFontMetrics metrics(entry->font());
    // The width follows the field at 18 pixels per character up to 400, but never less than "WWW"
    // needs: width 10 gives 180, width 30 would give 540 and is held to 400.
    entry->setMinimumWidth(std::max(metrics.horizontalAdvance(u"WWW"_s), std::min(field.Width * 18, 400)));
    row->addWidget(entry, 1);
    connect(entry, &QLineEdit::editingFinished, this, [this, entry] { FieldExit(entry); });
    if (!firstControl_)
        firstControl_ = entry;
    if (field.HasPicker()) {
        auto* button = new QToolButton(panel);
        button->setObjectName(u"abtn"_s + field.Name);
        button->setArrowType(Qt::DownArrow);
        button->setFixedSize(17, 17);
        button->setProperty("PickerNumber", field.PickerNumber());
        button->setStyleSheet(u"background-color: lime"_s);
        row->addWidget(button);
        // A row that is only being browsed is put into edit state before the picker runs, so that
        // a handler can write its columns; a row already in edit or insert state is left as it is.
        // A hook, when set, replaces the window's own handler. Prepare follows in both cases, as
        // the picked value may change which fields are greyed.
        connect(button, &QToolButton::clicked, this, [this, button] {
            if (szTemp->state() == vcl::DatasetState::Browse)
                szTemp->edit();
            if (BackSideHooks().PickerButtonClick)
                BackSideHooks().PickerButtonClick(*this, button);
            else
                PickerButtonClick(button);
            Prepare();
        });
    }
    // The companion column holds the name that goes with the entry's code. The label carries that
    // column's name after the five characters "lbAdd", which loading and storing cut off again
    // with mid(5). The two properties link entry and label in both directions.
    if (!field.Companion.isEmpty()) {
        auto* name = new QLabel(panel);
        name->setObjectName(u"lbAdd"_s + field.Companion);
        name->setProperty("Entry", entry->objectName());
        entry->setProperty("NameLabel", name->objectName());
        row->addWidget(name, 1);
    }
    return BackGridMask(field);
}

// Hides every column of the temporary table, then shows those of the field list, so that the grid
// and the panel offer the same fields. A listed field the table has no column for gets no panel
// either. The table's controls are switched off meanwhile, so the grid does not follow each column
// change.
void TFrmBackGtd::buildPanel() {
    clearPanel();
    szTemp->disableControls();
    for (int i = 0; i < szTemp->fieldCount(); ++i)
        szTemp->field(i)->setVisible(false);
    int top = 0;
    for (const TAvailField& f : FieldList) {
        vcl::Field* column = szTemp->findField(f.Name);
        if (!column)
            continue;
        column->setVisible(true);
        column->setDisplayLabel(QString(f.Caption).replace(u'|', u' '));
        // AddFieldPanel is called here for its side effect as well: it builds the field's controls
        // and advances the running height.
        column->setEditMask(AddFieldPanel(top, f));
    }
    // The stretch takes the free space below the last field, so the rows stay together at the top.
    // The inner widget must have a QVBoxLayout, as the cast is used unchecked.
    qobject_cast<QVBoxLayout*>(sbFields->widget()->layout())->addStretch();
    szTemp->enableControls();
}

// Copies the current row into the panel by walking the table's columns; columns without a memo or
// an entry are passed over. Prepare comes last because it decides from the texts just loaded.
void TFrmBackGtd::LoadRowIntoPanel() {
    for (int i = 0; i < szTemp->fieldCount(); ++i) {
        vcl::Field* f = szTemp->field(i);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(panelControl(u"mem"_s, f->fieldName()))) {
            memo->setPlainText(f->text());
            continue;
        }
        auto* entry = qobject_cast<vcl::PictureEdit*>(panelControl(u"edFld"_s, f->fieldName()));
        if (!entry)
            continue;
        QString text;
        switch (f->dataType()) {
            case 'D':
                text = dateText(f->asDate());
                break;
            case 'N':
                text = RowFieldText(f);
                break;
            default:
                // Outer blanks are dropped unless the field's picture carried the keep-blanks
                // marker; StoreRowFromPanel applies the same rule on the way back.
                text = entry->property("KeepBlanks").toBool() ? f->text() : f->text().trimmed();
        }
        SetPanelEntryText(entry, text);
        const QString labelName = entry->property("NameLabel").toString();
        if (auto* label = qobject_cast<QLabel*>(panelControl(QString(), labelName)))
            if (vcl::Field* companion = szTemp->findField(labelName.mid(5)))
                label->setText(companion->asString());
    }
    // Only an existing row being edited sets the checkbox from its own flag; in insert state the
    // checkbox keeps the value it already has.
    if (szTemp->state() == vcl::DatasetState::Edit)
        SetSkipPrintQuietly(szTemp->fieldByName(u"SKIP_PRT"_s).asBoolean());
    Prepare();
}

// Writes the entries into the current row, which must already be in edit or insert state. The row
// is normally left unposted for the caller. Memos are not written here, as only "edFld" controls
// are looked up.
void TFrmBackGtd::StoreRowFromPanel() {
    const bool transport = kind_ == 0 || kind_ == 1 || kind_ == 8;
    const uint32_t rec = szTemp->recNo();
    // Transport rows share one vehicle kind that is led by the first row, so its old value is
    // remembered before the loop overwrites it.
    const bool firstRow = transport && rec == 1 && szTemp->state() == vcl::DatasetState::Edit;
    const QString vidBefore = firstRow ? szTemp->fieldByName(u"VIDTRANS"_s).text().trimmed() : QString();
    for (int i = 0; i < szTemp->fieldCount(); ++i) {
        vcl::Field* f = szTemp->field(i);
        auto* entry = qobject_cast<vcl::PictureEdit*>(panelControl(u"edFld"_s, f->fieldName()));
        if (!entry)
            continue;
        const QString text =
            entry->property("KeepBlanks").toBool() ? PanelEntryText(entry) : PanelEntryText(entry).trimmed();
        try {
            if (f->dataType() == 'D') {
                rtl::DateTime date = 0;
                // An empty date or one that does not parse clears the column, so the row does not
                // keep its earlier date.
                if (!text.trimmed().isEmpty() && rtl::tryStrToDate(text.trimmed(), date))
                    f->setAsDate(int64_t(date));
                else
                    f->clear();
            } else if (f->dataType() == 'N' && text.trimmed().isEmpty()) {
                // An empty number is stored as no value, not as zero.
                f->clear();
            } else {
                f->setAsString(f->dataType() == 'N' ? QString(text).replace(u',', u'.') : text);
            }
        } catch (const std::exception&) {
            // A value the column refuses is dropped and the remaining fields are still stored.
            f->clear();
        }
        const QString labelName = entry->property("NameLabel").toString();
        if (auto* label = qobject_cast<QLabel*>(panelControl(QString(), labelName)))
            if (vcl::Field* companion = szTemp->findField(labelName.mid(5)))
                companion->setAsString(label->text());
    }
    szTemp->fieldByName(u"SKIP_PRT"_s).setAsBoolean(cbSKIP_PRT->isChecked());
    // With rows 10, 10, 10 and the first changed to 20, the user is asked whether rows 2 and 3
    // should become 20 as well. With a single row, or an unchanged kind, there is nothing to ask.
    // The result 6 is Yes.
    if (firstRow && szTemp->recordCount() > 1) {
        const QString vid = szTemp->fieldByName(u"VIDTRANS"_s).text().trimmed();
        if (vid != vidBefore &&
            ShowMessageForm(QString(), mtConfirmation,
                            {u"Вы поменяли код вида транспорта."_s, u"Скопировать на остальные записи этой графы?"_s},
                            mbmYesNo) == 6) {
            // The first row has to be posted before the table moves to the others, or its edits
            // would still be pending.
            szTemp->post();
            szTemp->disableControls();
            for (szTemp->go(2); !szTemp->eof(); szTemp->next()) {
                szTemp->edit();
                szTemp->fieldByName(u"VIDTRANS"_s).setAsString(vid);
                szTemp->post();
            }
            // Back on the first row and in edit state again, so the caller finds the table as it
            // was before the copying.
            szTemp->go(1);
            szTemp->enableControls();
            szTemp->edit();
        }
    }
    // The first non-blank container value stored becomes the default; later rows do not change it.
    if ((kind_ == 0 || kind_ == 1) && DefaultContainer.trimmed().isEmpty())
        DefaultContainer = szTemp->fieldByName(u"G19"_s).text().trimmed().left(1);
}

// Runs when an entry loses focus or Enter is pressed in it. It sets values that depend on the
// field just left, then calls Prepare so that the greying follows the new text.
void TFrmBackGtd::FieldExit(QWidget* control) {
    const QString name = control ? control->objectName() : QString();
    // Applies only while no shared vehicle kind is known, so the first kind entered sets it. Codes
    // 12, 20 and 23 turn skip-print off and count as the choice of side being made: "20" does
    // both, while "10" turns skip-print on and leaves SideChosen alone.
    if ((kind_ == 0 || kind_ == 1 || kind_ == 8) && name == u"edFldVIDTRANS"_s && CommonKind.trimmed().isEmpty()) {
        CommonKind = qobject_cast<QLineEdit*>(control)->text().trimmed().left(2);
        bool ok = false;
        const int code = CommonKind.toInt(&ok);
        const bool special = ok && (code == 12 || code == 20 || code == 23);
        SetSkipPrintQuietly(!special);
        if (special)
            SideChosen = true;
    }
    static const QStringList previous = {u"edFldG40_1"_s, u"edFldG40_2"_s, u"edFldG40_3"_s, u"edFldG40_4"_s};
    if (kind_ == 6 && previous.contains(name))
        if (auto* printed = qobject_cast<QLineEdit*>(panelControl(u"edFld"_s, u"FV_002"_s))) {
            const auto textOf = [this](const char* field) {
                auto* e = qobject_cast<QLineEdit*>(panelControl(u"edFld"_s, QString::fromLatin1(field)));
                return e ? e->text() : QString();
            };
            // The arguments follow the order of ComposeBox40Text, not the field numbers: kind code
            // G40_0, office G40_1, goods number G40_4, document number G40_3, date G40_2.
            const QString text =
                ComposeBox40Text(textOf("G40_0"), textOf("G40_1"), textOf("G40_4"), textOf("G40_3"), textOf("G40_2"));
            // When nothing can be composed, the text already in FV_002 stays.
            if (!text.isEmpty())
                printed->setText(text);
        }
    // An emptied code also loses its name label; StoreRowFromPanel writes the label's text to the
    // companion column, so an old name would otherwise be stored beside an empty code.
    if (auto* entry = qobject_cast<QLineEdit*>(control); entry && entry->text().trimmed().isEmpty())
        if (auto* label = qobject_cast<QLabel*>(panelControl(QString(), entry->property("NameLabel").toString())))
            label->clear();
    Prepare();
}

void TFrmBackGtd::greyField(const QString& name, bool grey) {
    if (QWidget* w = panelControl(u"edFld"_s, name))
        grey ? DisableControl(w) : EnableControl(w);
}

// Recomputes the panel's state from the current texts, so it can be called after any change. The
// general rules come first, then those of the kind, then the final steps, and a later step
// overrides an earlier one.
void TFrmBackGtd::Prepare() {
    // Kept apart because it must run last and also when the kind's rules throw. The picker colours
    // at its end read the enabled state that everything before them has set.
    const auto finalSteps = [this] {
        if (kind_ == 7) {
            const auto number = [this](const char* field) {
                auto* e = qobject_cast<QLineEdit*>(panelControl(u"edFld"_s, QString::fromLatin1(field)));
                return e ? e->text().trimmed().toInt() : 0;
            };
            // Text that is not a number reads as 0, so a row whose category is not filled in yet
            // keeps its layout.
            if (const int row = number("G4401"); row > 0)
                ApplyBox44Layout(row, number("G4402"));
        }
        if (kind_ == 0 || kind_ == 1) {
            greyField(u"G534"_s, true);
            greyField(u"G533"_s, true);
        }
        for (QToolButton* b : sbFields->widget()->findChildren<QToolButton*>()) {
            if (!b->objectName().startsWith(u"abtn"_s))
                continue;
            // mid(4) cuts "abtn" off to get the field name. The button turns silver when its entry
            // is greyed and lime otherwise, also when no such entry exists.
            const QWidget* entry = panelControl(u"edFld"_s, b->objectName().mid(4));
            b->setStyleSheet(entry && !IsControlEnabled(entry) ? u"background-color: silver"_s : u"background-color: lime"_s);
        }
    };
    try {
        restoreCaptions();
        greyField(u"DModify"_s, true);
        greyField(u"DMODIFY"_s, true);
        if ((kind_ == 0 || kind_ == 1 || kind_ == 8) && panelControl(u"edFld"_s, u"VIDTRANS"_s)) {
            // With no shared kind yet, or "00" for rows that differ, each row may have its own
            // kind. With a shared kind such as "10" the entry is open on record 1 and greyed on
            // record 3; a row being inserted counts as the first only while the table is empty.
            if (CommonKind.trimmed().isEmpty() || CommonKind == u"00"_s)
                greyField(u"VIDTRANS"_s, false);
            else {
                // The shared kind is changed on the first row and copied to the others from there.
                const bool onFirst = szTemp->state() == vcl::DatasetState::Insert ? szTemp->recordCount() == 0
                                                                                  : szTemp->recNo() == 1;
                greyField(u"VIDTRANS"_s, !onFirst);
            }
        }
        switch (kind_) {
            case 3: {
                greyField(u"NAMEMRKCAR"_s, true);
                const TSettings* settings = Settings();
                if (settings && settings->SetGlobal->VerDizOv->GetAsFloat() < rtl::encodeDate(2002, 12, 24))
                    greyField(u"KODMRK"_s, true);
                break;
            }
            case 4:
            case 15: {
                if (kind_ == 4)
                    for (const auto& [field, value] : {std::pair{u"NGR"_s, u"31"_s}, std::pair{u"TYP_NGR"_s, u"03"_s}})
                        if (auto* e = qobject_cast<QLineEdit*>(panelControl(u"edFld"_s, field))) {
                            e->setText(value);
                            DisableControl(e);
                        }
                // Fields and captions are reset first, because the row shown before may have had
                // type 1 and left them greyed. K32 is left out of this reset.
                for (const TAvailField& f : FieldList) {
                    if (f.Name == u"K32"_s)
                        continue;
                    greyField(f.Name, false);
                    if (auto* label = qobject_cast<QLabel*>(panelControl(u"lbFld"_s, f.Name)))
                        label->setText(QString(f.Caption).replace(u'|', u'\n'));
                }
                auto* type = qobject_cast<QLineEdit*>(panelControl(u"edFld"_s, u"TYP_NGR"_s));
                bool ok = false;
                const int typeNumber = type ? type->text().trimmed().toInt(&ok) : -1;
                // "01" parses to 1 and leaves only the type and the two text fields open. For kind
                // 4 the type entry has just been set to "03", so this case arises for kind 15.
                if (ok && typeNumber == 1)
                    for (const TAvailField& f : FieldList)
                        if (f.Name != u"TYP_NGR"_s && f.Name != u"TEXT1"_s && f.Name != u"TEXT2"_s)
                            greyField(f.Name, true);
                break;
            }
            case 8: {
                const TSettings* settings = Settings();
                const QStringList names = u"VIDTRANS|NTRANS|G19|G212|G29|G511|G511D|G512|G512D|G533|GC3|DMODIFY|GC5"_s.split(u'|');
                for (const QString& n : names) {
                    if (!FieldOf(n))
                        continue;
                    // Besides being greyed, G19 disappears together with its caption and picker
                    // button.
                    if (n == u"G19"_s) {
                        for (const QString& prefix : {u"edFld"_s, u"lbFld"_s, u"abtn"_s})
                            if (QWidget* w = panelControl(prefix, n))
                                w->hide();
                    } else if (n == u"NTRANS"_s && settings && settings->SetSpecial->CopyNTransTo53->Value) {
                        // With this setting on, NTRANS is passed over and stays as it was instead
                        // of being greyed.
                        continue;
                    }
                    greyField(n, true);
                }
                break;
            }
            case 7:
            case 11:
            case 13:
                prepareBox44();
                break;
            case 9: {
                auto* number = qobject_cast<QLineEdit*>(panelControl(u"edFld"_s, u"G531"_s));
                const QString text = number ? number->text().trimmed() : QString();
                // G3322 is open while G531 is empty or holds a carnet number; any other number
                // greys it.
                greyField(u"G3322"_s, !(text.isEmpty() || IsCarnetNumber(text)));
                break;
            }
            default:
                break;
        }
    } catch (...) {
        // The final steps run even after an error, so the fixed greying and the button colours
        // match the entries, and the error then goes on to the caller.
        finalSteps();
        throw;
    }
    finalSteps();
}
