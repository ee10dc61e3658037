// The box editors of the document window: the picture editor laid over a clicked box label, the memo
// editor laid over a box memo, the commit that writes them back into the value, focusing a box, the
// direct check boxes, copying a goods box into the other goods items and the box notes.
#include "ui/docwindow/DocShowForm.h"

#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/ui/ColumnsGrid.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/WarningWindow.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/customsvalue/DtsSections.h"
#include "model/documents/ArcAddition.h"
#include "model/tree/Binding.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/MaskedEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The open places of a text picture: every other mask character is a literal, "." included, so that a
// mask such as 99.99.99 edits its digits alone.
bool isEditorPictureChar(QChar c) {
    // The test is case sensitive. The digits 1 to 9 are open places, while 0 counts as a literal.
    return QStringView(u"X!LxaAlNn9#EHKhObSBY12345678").contains(c);
}

// 9 is left out: it is an ordinary open place, not a substitution character.
bool isSubstitutionChar(QChar c) {
    return c >= u'1' && c <= u'8';
}

// Accepts "XXXX" and "xxx" but not an empty mask. Such a mask has no literals to strip, so the
// editors treat the text as unmasked and take from it just the length.
bool onlyX(const QString& mask) {
    const QString m = mask.trimmed().toUpper();
    return !m.isEmpty() && m.count(u'X') == m.size();
}

// "1.2.05" as a date: day, month and year; two-digit years from 1960 on, and a year before 1960 a
// century later.
QString normalDateText(const QString& text) {
    // Empty parts are skipped, so "1..2005" comes to two parts and is refused.
    const QStringList parts = text.split(u'.', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return {};
    bool okD = false, okM = false, okY = false;
    const int d = parts[0].trimmed().toInt(&okD);
    const int m = parts[1].trimmed().toInt(&okM);
    int y = parts[2].trimmed().toInt(&okY);
    if (!okD || !okM || !okY)
        return {};
    // The two steps work together: 75 becomes 1975 and stays, while 05 becomes 1905 and then 2005.
    // A full year goes through the second step too, so 1950 becomes 2050.
    if (y < 100)
        y += 1900;
    if (y < 1960)
        y += 100;
    // An impossible day such as 31.02 gives an empty text, which callers read as "not a date".
    const QDate date(y, m, d);
    return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : QString();
}

// The leading number of a text ("12.5kg" gives 12.5), 0 when none.
double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    while (end < t.size() && (t[end].isDigit() || t[end] == u'.' || (end == 0 && (t[end] == u'-' || t[end] == u'+'))))
        ++end;
    // The run of digits and points may still be no number, so it is shortened from the end until
    // it converts: "1.2.3" fails, "1.2." fails, "1.2" gives 1.2.
    for (; end > 0; --end) {
        bool ok = false;
        const double v = t.left(end).toDouble(&ok);
        if (ok)
            return v;
    }
    return 0;
}

// "1 234,50" becomes "1234.50". Nothing checks that the result is a number.
QString normalNumberText(const QString& text) {
    QString t = text.trimmed();
    t.remove(u' ');
    t.replace(u',', u'.');
    return t;
}

bool isNumberBox(const TExtLabelVar* label) {
    const auto type = vcl::PictureType(label->qDataType());
    return vcl::isIntegerType(type) || vcl::isFloatType(type);
}

// The search starts at the parent and gives the nearest enclosing scroll area, or null when there
// is none or no control.
QScrollArea* scrollBoxOf(QWidget* control) {
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

}  // namespace

// Turns a label's text into what the editor is to be loaded with. WithoutLiterals tells loadEditor
// that the literals were stripped and the mask has to supply them; Overtype is set when the mask
// has at least one literal.
TEditorLoad EditorTextOfLabel(int dataType, const QString& mask, const QString& text) {
    TEditorLoad load;
    switch (dataType) {
        case pdtText: {
            load.Text = text;
            if (mask.trimmed().isEmpty() || onlyX(mask))
                break;
            QString stripped;
            bool anyLiteral = false;
            for (qsizetype i = 0; i < mask.size(); ++i) {
                // Mask and text are matched position by position. With mask 99.99.99, "12.34.56"
                // becomes "123456".
                if (!isEditorPictureChar(mask[i])) {
                    anyLiteral = true;
                    continue;
                }
                // A text shorter than the mask is filled up with blanks, so that the later
                // characters keep their places.
                stripped += i < text.size() ? text[i] : u' ';
            }
            // The substitution characters stand in their own places.
            qsizetype place = 0;
            for (const QChar c : mask) {
                if (!isEditorPictureChar(c))
                    continue;
                // The place shows the mask character itself, whatever the text had there: mask
                // "99/1" with text "12/7" gives "127" and then "121".
                if (isSubstitutionChar(c)) {
                    while (stripped.size() <= place)
                        stripped += u' ';
                    stripped[place] = c;
                }
                ++place;
            }
            // The filling blanks are taken off again, unless the text itself ends in a blank: "12"
            // under 99.99 is first padded to four places and ends as "12".
            while (stripped.endsWith(u' ') && !text.endsWith(u' '))
                stripped.chop(1);
            load.Text = stripped;
            load.Overtype = anyLiteral;
            load.WithoutLiterals = true;
            break;
        }
        case pdtDate: {
            const QString t = text.trimmed();
            // Ten characters are taken as a full date and kept as they are; a shorter text is
            // normalised, and one that cannot be read as a date loads as empty.
            load.Text = t.size() == 10 ? t : normalDateText(t);
            break;
        }
        case pdtInteger:
            load.Text = text.trimmed().isEmpty() ? u"0"_s : text.trimmed();
            break;
        case pdtReal: {
            bool ok = false;
            const double v = text.trimmed().toDouble(&ok);
            // Text after the number is dropped and an empty text loads as 0. Fifteen significant
            // digits are kept, without trailing zeros, so "2.50" loads as 2.5.
            load.Text = QString::number(ok ? v : leadingNumber(text), 'g', 15);
            break;
        }
        default:
            break;
    }
    return load;
}

// The counterpart of ValueTextOfEditor for grid cells. It is milder with whole numbers: they are
// trimmed but not converted, so an empty cell stays empty.
QString GridCellTextOfEditor(int dataType, const QString& content) {
    switch (dataType) {
        case pdtInteger:
        case 5:
        case 6:
        case 7:
        case 8:
            return content.trimmed();
        case pdtReal:
        case 10:
        case 11:
        case 12:
        case 13:
            return normalNumberText(content);
        case pdtDate: {
            const QString date = normalDateText(content.trimmed());
            return date.isEmpty() ? content : date;
        }
        default:
            return content;
    }
}

// Turns the editor's content into the text stored in the value, by the box's data type first and
// by its mask for the types not handled there.
QString ValueTextOfEditor(int dataType, const QString& mask, const QString& content, const QString& withoutLiterals) {
    switch (dataType) {
        case pdtInteger:
        case 6:
            // Goes through the leading number, so "12abc" gives "12", "12.9" is cut to "12" and an
            // empty editor gives "0".
            return QString::number(int64_t(leadingNumber(content)));
        case pdtReal:
            return normalNumberText(content);
        case pdtDate: {
            const QString date = normalDateText(content.trimmed());
            // A text that is no date is passed on as typed, not lost.
            return date.isEmpty() ? content : date;
        }
        default:
            break;
    }
    if (!mask.trimmed().isEmpty() && !onlyX(mask)) {
        // The open places in mask order; those of substitution characters count as blanks.
        QString open = withoutLiterals;
        qsizetype place = 0;
        for (const QChar m : mask) {
            if (!isEditorPictureChar(m))
                continue;
            if (isSubstitutionChar(m) && place < open.size())
                open[place] = u' ';
            ++place;
        }
        // An untouched mask still shows its literals, so emptiness is judged by the open places:
        // under 99.99 four blanks give an empty text, not a lone point. If a place is filled, the
        // content is returned with its literals.
        if (open.trimmed().isEmpty())
            return {};
    }
    return content;
}

// One picture editor and one memo editor serve all the boxes: opening a box moves the editor over
// it and sets it up anew, so settings that differ between boxes belong to the opening and not
// here.
void TDocShowForm::makeEditors() {
    FEditor = new vcl::PictureEdit(this);
    FEditor->setObjectName(u"_FEditor"_s);
    FEditor->hide();
    FEditor->setFrame(false);
    FEditor->setCursor(Qt::IBeamCursor);
    // The same limit year as in normalDateText, so the editor and the conversion read two-digit
    // years alike.
    FEditor->setEpoch(1960);
    vcl::setTag(FEditor, -1);
    FMemoEditor = new TLimitMemo(this);
    FMemoEditor->setObjectName(u"_FMemoEditor"_s);
    FMemoEditor->hide();
    FMemoEditor->setFrameShape(QFrame::NoFrame);
    FMemoEditor->SetWantReturns(false);
    FMemoEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

// Asks whether the editor was hidden on purpose. isVisible would also be false while the window or
// the page around the editor is not shown, although the box is still being edited.
bool TDocShowForm::editorVisible() const {
    return FEditor && !FEditor->isHidden();
}

bool TDocShowForm::memoEditorVisible() const {
    return FMemoEditor && !FMemoEditor->isHidden();
}

// Gives the index of the page that is the control or contains it, or -1 when the window has no
// page stack or the control lies outside it.
int TDocShowForm::PageOfControl(QWidget* control) const {
    if (!FNotebook || !control)
        return -1;
    auto* stack = qobject_cast<QStackedWidget*>(FNotebook);
    if (!stack)
        return -1;
    for (int i = 0; i < stack->count(); ++i)
        if (stack->widget(i) == control || stack->widget(i)->isAncestorOf(control))
            return i;
    return -1;
}

void TDocShowForm::loadEditor(TExtLabelVar* label) {
    const TEditorLoad load = EditorTextOfLabel(label->qDataType(), label->qPictureMask(), label->TextValue());
    // A number stands from the editor's first place on, so that a digit typed at the caret has room; one
    // the mask cannot hold goes in as it stands.
    if (load.WithoutLiterals)
        FEditor->setValueWithoutLiterals(load.Text);
    else if (isNumberBox(label) && FEditor->mask() &&
             FEditor->mask()->setNumber(load.Text.toDouble(), vcl::PictureMask::Align::Left))
        FEditor->refresh();
    else if (label->qDataType() != pdtLogical)
        FEditor->setValue(load.Text);
    // Overtyping keeps the characters after the caret in their places between the literals of the
    // mask.
    FEditor->setForceOvertype(load.Overtype);
    FEditor->setCursorPosition(0);
}

void TDocShowForm::placeEditorCaret(TExtLabelVar* label) {
    // A number is typed anew: its text is selected, as the class library's edits select theirs on entry,
    // so that the first key replaces it; once the caret is moved, keys insert where it stands.
    if (isNumberBox(label))
        FEditor->selectAll();
    else
        FEditor->setCursorPosition(0);
}

// Throws away what was typed by loading the label's text again. An open memo editor is left as it
// is.
void TDocShowForm::RestoreEditedBox() {
    auto* label = qobject_cast<TExtLabelVar*>(editedBox_.data());
    if (!editorVisible() || !label)
        return;
    loadEditor(label);
    FEditor->setModified(false);
    placeEditorCaret(label);
}

// Opens the picture editor over a label. The order matters: the previous box is committed first,
// then the window's hook may change the form, and after that the editor is placed, loaded and tied
// to the label's change handler.
void TDocShowForm::MyExtLabelClick(QObject* sender) {
    auto* label = qobject_cast<TExtLabelVar*>(sender);
    if (!label)
        return;
    // In help mode the click asks for help on the box and ends the mode; nothing is opened for
    // editing.
    if (HelpCursorMode() == 1) {
        SetHelpCursorMode(0);
        bool cancel = false;
        HelpSelect(label, label, label->HelpContext(), cancel);
        return;
    }
    if (FBusy)
        return;
    CommitEditor(false);
    if (FOnBeforeBoxEdit && label != FLastEditedBox) {
        FOnBeforeBoxEdit(label);
        // The hook may have hidden or disabled the box that was clicked. Editing then goes back to
        // the last box; the hook is skipped for that one, since it is the last edited box, so the
        // call cannot go round in circles.
        if (!vcl::visibleInChain(label) || !label->isEnabled()) {
            if (auto* last = qobject_cast<TExtLabelVar*>(FLastEditedBox.data()); last && last != label)
                return MyExtLabelClick(last);
            return;
        }
    }
    // The label's geometry is relative to its parent, so the editor has to become a child of the
    // same parent before it takes it over.
    FEditor->setParent(label->parentWidget());
    FEditor->setGeometry(label->geometry());
    FEditor->raise();
    FEditor->setDataType(vcl::PictureType(label->qDataType()));
    const bool masked = !label->qPictureMask().trimmed().isEmpty() && !onlyX(label->qPictureMask());
    // A text mask made of X alone is not given to the editor; its length becomes the limit
    // instead, so "XXXXX" allows five characters.
    FEditor->setPictureMask(label->qDataType() == pdtText && !masked ? QString() : label->qPictureMask());
    if (!masked && label->qDataType() == pdtText && !label->qPictureMask().isEmpty())
        FEditor->setMaxLength(label->qPictureMask().size());
    FEditor->setToolTip(label->toolTip());
    FEditor->setFont(label->font());
    vcl::setTag(FEditor, vcl::componentIndex(label));
    editedBox_ = label;
    if (label->qDataType() == pdtText && masked)
        for (const QChar c : label->qPictureMask())
            if (isSubstitutionChar(c) && !userChars_.contains(c)) {
                FEditor->setUserChars(c, QString(c));
                userChars_.append(c);
            }
    loadEditor(label);
    // The label's own handler is put aside and called on from BoxValueChanged; CommitEditor puts
    // it back on closing. There is room for one saved handler, so two labels must not be open at
    // once.
    savedValueHook_ = std::move(label->OnHaveChanged);
    label->OnHaveChanged = [this](TExtLabelVar* l) { BoxValueChanged(l); };
    FEditor->show();
    FEditor->setFocus(Qt::MouseFocusReason);
    placeEditorCaret(label);
    RetargetCalculators(FEditor);
    const bool picker = label->AddButton() != nullptr;
    if (auto* item = vcl::findComponentAs<QAction>(this, u"mnuClass"_s))
        item->setEnabled(picker);
    if (auto* button = vcl::findComponentAs<QWidget>(this, u"btnClass"_s))
        button->setEnabled(picker);
    ShowStatusText(vcl::longHint(label->toolTip()));
    TArcDocument* doc = CurrentDocument();
    // The field name is the object name without its three-character prefix, at most 15 characters
    // of it. When no value is found, CommitEditor has nothing to write for this box.
    currentValue_ = doc ? dynamic_cast<TValue*>(doc->FindValue(label->objectName().mid(3, 15), 3)) : nullptr;
    if (label->property("Warning").toString().trimmed().isEmpty())
        CloseBoxNote();
    else
        ShowBoxNote(label);
    FLastEditedBox = label;
}

// When the label's text changes under the open editor, the editor is loaded again, so that the
// next commit does not write the old text back. The label's own handler is called in either case.
void TDocShowForm::BoxValueChanged(TExtLabelVar* label) {
    if (editorVisible() && label == editedBox_)
        loadEditor(label);
    if (savedValueHook_)
        savedValueHook_(label);
}

// The memo counterpart of MyExtLabelClick. It shares editedBox_, currentValue_ and FLastEditedBox
// with it but has its own saved handler.
void TDocShowForm::ExtMemoClick(QObject* sender) {
    auto* memo = qobject_cast<TExtMemo*>(sender);
    if (!memo)
        return;
    if (HelpCursorMode() == 1) {
        SetHelpCursorMode(0);
        bool cancel = false;
        HelpSelect(memo, memo, memo->HelpContext(), cancel);
        return;
    }
    // A box with invalid content keeps its editor, so the memo does not open.
    if (FBusy || !CommitEditor(false))
        return;
    if (FOnBeforeBoxEdit && memo != FLastEditedBox) {
        FOnBeforeBoxEdit(memo);
        if (!vcl::visibleInChain(memo) || !memo->isEnabled())
            return;
    }
    FMemoEditor->setParent(memo->parentWidget());
    FMemoEditor->setGeometry(memo->geometry());
    FMemoEditor->raise();
    FMemoEditor->setFont(memo->font());
    // The previous memo's limits are lifted before the new text goes in; this memo's own limits
    // follow further down.
    FMemoEditor->SetMaxLines(0);
    FMemoEditor->SetMaxLineSize(0);
    FMemoEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemoEditor->setPlainText(memo->Lines().join(u'\n'));
    FMemoEditor->document()->setModified(false);
    const bool lengthLimited = memo->objectName().compare(u"dbeFS5A"_s, Qt::CaseInsensitive) == 0 ||
                               memo->objectName().compare(u"dbeFS4A"_s, Qt::CaseInsensitive) == 0;
    FMemoEditor->setProperty("MaxLength", lengthLimited ? 250 : 0);
    const int maxLines = memo->property("MaxLines").toInt();
    const int maxLineSize = memo->property("MaxLineSize").toInt();
    QString hint = memo->toolTip();
    // A negative property is a limit that applies while the setting is on. MaxLines -5 and
    // MaxLineSize -40 allow 5 lines of 40 characters, and the hint gets " (5x40)".
    if (Settings() && Settings()->SetSpecial->GTDMemoLimit->Value && maxLines < 0) {
        FMemoEditor->SetMaxLines(-maxLines);
        // With a line length to keep, wrapping is off and the scroll bar is shown, so that a line
        // on screen is a line of the text; without one, the text wraps at the editor's width.
        if (maxLineSize < 0) {
            FMemoEditor->SetMaxLineSize(-maxLineSize);
            FMemoEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
            FMemoEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        } else {
            FMemoEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            FMemoEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        hint = TrimRightSpaces(hint) + QStringLiteral(" (%1x%2)").arg(FMemoEditor->MaxLines()).arg(FMemoEditor->MaxLineSize());
    } else {
        FMemoEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        FMemoEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    FMemoEditor->setToolTip(hint);
    vcl::setTag(FMemoEditor, vcl::componentIndex(memo));
    editedBox_ = memo;
    // The handler is swapped as for a label: the replacement loads the editor again and then calls
    // the memo's own one, which returns when the editor closes.
    savedMemoHook_ = std::move(memo->OnHaveChanged);
    memo->OnHaveChanged = [this](TExtMemo* m) {
        if (memoEditorVisible() && m == editedBox_)
            FMemoEditor->setPlainText(m->Lines().join(u'\n'));
        if (savedMemoHook_)
            savedMemoHook_(m);
    };
    FMemoEditor->show();
    // CommitEditor writes a memo back only if its document is modified, so the mark has to be
    // clear when editing starts.
    FMemoEditor->document()->setModified(false);
    FMemoEditor->setFocus(Qt::MouseFocusReason);
    FMemoEditor->moveCursor(QTextCursor::Start);
    RetargetCalculators(FMemoEditor);
    const bool picker = memo->AddButton() != nullptr;
    if (auto* item = vcl::findComponentAs<QAction>(this, u"mnuClass"_s))
        item->setEnabled(picker);
    if (auto* button = vcl::findComponentAs<QWidget>(this, u"btnClass"_s))
        button->setEnabled(picker);
    ShowStatusText(vcl::longHint(hint));
    TArcDocument* doc = CurrentDocument();
    currentValue_ = doc ? dynamic_cast<TValue*>(doc->FindValue(memo->objectName().mid(3, 15), 3)) : nullptr;
    if (memo->property("Warning").toString().trimmed().isEmpty())
        CloseBoxNote();
    else
        ShowBoxNote(memo);
    FLastEditedBox = memo;
}

// Writes the open editor into its value and, unless keepOpen is set, closes it and forgets the
// current box. It returns false in one case, a label whose content is not valid; the editor then
// stays open with nothing written, and callers should not go on to another box.
bool TDocShowForm::CommitEditor(bool keepOpen) {
    QWidget* control = CurrentControl();
    // The scroll position is noted on every commit, so that RestoreFocus can put it back after the
    // focus has moved.
    FSavedScrollBox = scrollBoxOf(control);
    if (FSavedScrollBox) {
        FSavedScrollH = FSavedScrollBox->horizontalScrollBar()->value();
        FSavedScrollV = FSavedScrollBox->verticalScrollBar()->value();
    }
    if (editorVisible()) {
        auto* label = qobject_cast<TExtLabelVar*>(editedBox_.data());
        if (currentValue_ && label) {
            if (!label->Valid())
                return false;
            const QString withoutLiterals = FEditor->mask() ? FEditor->mask()->textWithoutLiterals() : FEditor->text();
            // The text is written whether or not the editor is marked as modified. Code that
            // changes the value by other means should therefore close the editor first, or the
            // next commit overwrites the change.
            currentValue_->SetText(ValueTextOfEditor(label->qDataType(), label->qPictureMask(), FEditor->value(),
                                                     withoutLiterals));
            if (!keepOpen) {
                if (currentValue_->Highlight() == hlTeal)
                    currentValue_->SetHighlight(hlNormal);
                RebindNode(currentValue_);
            }
            CopyValueToAllGoods(currentValue_);
        }
        // Pending events are handled while the editor is still in place and its box is still
        // known.
        vcl::processMessages();
        // The editor laid over a draw grid's cell hands its text to the grid's set-text event.
        if (auto* grid = qobject_cast<TDrawGrid*>(FEditor->parentWidget()); grid && FEditor->isModified()) {
            const QString cell = GridCellTextOfEditor(int(FEditor->dataType()), FEditor->value());
            // The mark is cleared before the event is raised, so a commit made from inside the
            // event does not hand the same text over again.
            FEditor->setModified(false);
            if (grid->OnSetEditText)
                grid->OnSetEditText(grid, grid->Col(), grid->Row(), cell);
        }
        if (label && !keepOpen) {
            // The label gets its own handler back. The saved one is then set to null explicitly,
            // because BoxValueChanged tests it and a moved-from function object need not be empty.
            label->OnHaveChanged = std::move(savedValueHook_);
            savedValueHook_ = nullptr;
        }
        if (!keepOpen) {
            // The substitution characters registered for this box are taken back, or the next mask
            // would inherit them.
            for (const QChar c : userChars_)
                FEditor->setUserChars(c, QString());
            userChars_.clear();
            FEditor->hide();
            FEditor->setToolTip(QString());
            if (auto* grid = qobject_cast<TDrawGrid*>(FEditor->parentWidget()))
                grid->setFocus(Qt::OtherFocusReason);
        }
    } else if (memoEditorVisible()) {
        auto* memo = qobject_cast<TExtMemo*>(editedBox_.data());
        // The limits are lifted while the text is read and come back at the end if the editor
        // stays open.
        const int lines = FMemoEditor->MaxLines();
        const int size = FMemoEditor->MaxLineSize();
        FMemoEditor->SetMaxLines(0);
        FMemoEditor->SetMaxLineSize(0);
        // Unlike a label's text, a memo is written only when it was changed.
        if (FMemoEditor->document()->isModified() && currentValue_) {
            if (auto* memoValue = dynamic_cast<TMemValue*>(currentValue_)) {
                // A memo value takes its lines separated by carriage return and line feed, so
                // "a\nb" is stored as "a\r\nb"; another value gets the editor's text as it is.
                memoValue->SetText(FMemoEditor->toPlainText().replace(u'\n', u"\r\n"_s));
                memoValue->Modify();
            } else {
                currentValue_->SetText(FMemoEditor->toPlainText());
            }
            if (!keepOpen)
                RebindNode(currentValue_);
        }
        vcl::processMessages();
        if (!keepOpen) {
            if (memo) {
                memo->OnHaveChanged = std::move(savedMemoHook_);
                savedMemoHook_ = nullptr;
            }
            FMemoEditor->hide();
            FMemoEditor->setToolTip(QString());
        } else {
            FMemoEditor->SetMaxLines(lines);
            FMemoEditor->SetMaxLineSize(size);
        }
    } else {
        // A grid's own cell editor: a column grid stores and hides it, another grid takes the focus back.
        QWidget* focus = QApplication::focusWidget();
        auto* grid = focus ? qobject_cast<TDrawGrid*>(focus->parentWidget()) : nullptr;
        if (grid && isAncestorOf(grid)) {
            if (auto* columns = qobject_cast<TColumnsGrid*>(grid)) {
                if (columns->Editing())
                    columns->ShowCellEditor(false);
            } else {
                // The focus moves to the grid before the cell editor is hidden; hiding the focused
                // widget first would let Qt pass the focus to some other control.
                grid->setFocus(Qt::OtherFocusReason);
                focus->hide();
                grid->update();
            }
        }
        vcl::processMessages();
    }
    // After a closing commit neither the value nor the box is known here any more, so a caller
    // that still needs them takes them beforehand, as AutoPickOnEnter does.
    if (!keepOpen) {
        currentValue_ = nullptr;
        FCurrentTable = nullptr;
        editedBox_ = nullptr;
    }
    return true;
}

// Names the box and not the editor above it, and the grid and not its cell editor, so callers can
// look up fields by the control's name. A focus outside this window gives null.
QWidget* TDocShowForm::CurrentControl() const {
    if ((editorVisible() || memoEditorVisible()) && editedBox_)
        return editedBox_;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return nullptr;
    if (auto* grid = qobject_cast<TDrawGrid*>(focus->parentWidget()))
        return grid;
    return focus;
}

void TDocShowForm::RestoreFocus(QWidget* control) {
    if (!control || !isAncestorOf(control))
        return;
    // The earlier state is kept and put back, so a control whose signals were already blocked
    // stays blocked.
    const bool blocked = control->signalsBlocked();
    control->blockSignals(true);
    FocusBox(control);
    control->blockSignals(blocked);
    if (FSavedScrollBox && scrollBoxOf(control) == FSavedScrollBox) {
        FSavedScrollBox->horizontalScrollBar()->setValue(FSavedScrollH);
        FSavedScrollBox->verticalScrollBar()->setValue(FSavedScrollV);
    }
}

// Brings a box into view and opens it in the way its kind needs. It gives up without a message
// when the box cannot be shown, when the open editor refuses to commit or when the hook has moved
// the form elsewhere.
void TDocShowForm::FocusBox(QWidget* control) {
    if (FClosing || !control)
        return;
    const int page = PageOfControl(control);
    auto* stack = qobject_cast<QStackedWidget*>(FNotebook);
    if (page >= 0 && stack) {
        // The page itself may be hidden, since it is then just not the current one; a hidden box
        // or a hidden parent within the page ends the attempt.
        for (QWidget* w = control; w && w != stack; w = w->parentWidget())
            if (w->isHidden() && w != stack->widget(page))
                return;
        if (!stack->widget(page)->isEnabled())
            return;
    } else if (!vcl::visibleInChain(control)) {
        return;
    }
    if (!CommitEditor(false))
        return;
    if (stack && page >= 0)
        stack->setCurrentIndex(page);
    if (QScrollArea* area = scrollBoxOf(control))
        area->ensureWidgetVisible(control);
    if (FOnBeforeBoxEdit && control != FLastEditedBox)
        FOnBeforeBoxEdit(control);
    // The hook may have closed the window or turned to another page, and the box must not be
    // opened then.
    if (FClosing || (stack && page >= 0 && stack->currentIndex() != page))
        return;
    if (auto* label = qobject_cast<TExtLabelVar*>(control)) {
        MyExtLabelClick(label);
    } else if (auto* memo = qobject_cast<TExtMemo*>(control)) {
        ExtMemoClick(memo);
    } else {
        CloseBoxNote();
        QWidget* target = control;
        // Within a radio group the focus goes to the button that is checked, so that moving the
        // focus does not change the choice.
        if (auto* radio = qobject_cast<QRadioButton*>(control); radio && radio->parentWidget())
            for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (other->isChecked())
                    target = other;
        target->setFocus(Qt::OtherFocusReason);
        ShowStatusText(vcl::longHint(target->toolTip()));
        // Labels and memos set the current value when they open; for the other controls it is
        // looked up here, by names that begin with "dbe".
        if (!currentValue_ && control->objectName().startsWith(u"dbe"_s, Qt::CaseInsensitive))
            if (TArcDocument* doc = CurrentDocument())
                currentValue_ = dynamic_cast<TValue*>(doc->FindValue(control->objectName().mid(3), 3));
        if (auto* grid = qobject_cast<TDrawGrid*>(control))
            FCurrentTable = TableOfGrid(grid);
        // A combo box with nothing chosen drops its list at once.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->count() > 0 &&
                                                              (combo->currentIndex() < 0 || combo->currentText().isEmpty()))
            combo->showPopup();
    }
    FLastEditedBox = control;
}

// Writes the mark straight into the value, without an editor or a commit. Nothing is written while
// the window is busy.
void TDocShowForm::CheckBoxClick(QObject* sender) {
    auto* check = qobject_cast<QCheckBox*>(sender);
    TArcDocument* doc = CurrentDocument();
    if (FBusy || !check || !doc)
        return;
    auto* value = dynamic_cast<TValue*>(doc->FindValue(check->objectName().mid(3), 3));
    if (!value)
        return;
    // Logical and check-lines boxes keep their mark as the text "X".
    TGraphParent* owner = value->Parent();
    if (dynamic_cast<TBoolValue*>(owner) || dynamic_cast<TCheckLines*>(owner)) {
        value->SetText(check->isChecked() ? u"X"_s : QString());
        RebindNode(owner);
        return;
    }
    value->SetAsBoolean(check->isChecked());
    RebindNode(value);
}

// Takes the choice over while the document is idle. With FirstOption 1 and OptionCount 3, rows 0
// to 2 store 1 to 3; row 3 would give 4, so the value is emptied and the combo box shows no
// choice.
void TDocShowForm::SwitchComboChange(QComboBox* combo) {
    TArcDocument* doc = CurrentDocument();
    auto* value = dynamic_cast<TSwitchValue*>(currentValue_);
    if (!combo || !doc || !doc->IsIdle() || !value)
        return;
    const int option = combo->currentIndex() + value->FirstOption;
    value->SetAsInteger(option);
    // A list longer than the switch's options: the extra entries mean no option.
    if (value->OptionCount > 0 && option >= value->FirstOption + value->OptionCount) {
        value->SetText(QString());
        // Signals are blocked so that taking the choice back does not count as a new one.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(-1);
    }
}

// Spreads a goods box to the other items after a commit, depending on the value's copy mode: 1
// asks first, 2 copies without asking, and another mode does nothing. An empty value is not
// spread, so clearing a box leaves the other items alone.
void TDocShowForm::CopyValueToAllGoods(TValue* value) {
    TArcDocument* doc = CurrentDocument();
    if (!value || !doc || doc->ItemCount() <= 1 || value->IsEmpty())
        return;
    TGraphParent* ownItem = value->GetAddition();
    if (!ownItem)
        return;
    const uint8_t mode = value->GetCopyMode();
    if (mode == 1) {
        if (rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Копировать на все товары документа?"_s,
                     rtl::mbYes | rtl::mbNo) != rtl::mrYes)
            return;
    } else if (mode != 2) {
        return;
    }
    const TDocStateScope loading(*doc, dsLoading, doc->GetState());
    for (int n = 1; n <= doc->ItemCount(); ++n) {
        TArcAddition* item = doc->Item(n);
        if (!item || item == ownItem)
            continue;
        auto* other = dynamic_cast<TValue*>(item->FindValue(value->StoredFieldName(), 3));
        // The exact class must match; a field of the same name but of a derived class is left
        // alone.
        if (other && typeid(*other) == typeid(*value))
            other->Assign(value);
    }
}

// Offers the picker of an empty box and returns true when something was opened, so that the caller
// knows the key was used. For a label, the order of choice is its button, the value's own picker,
// the reference book and last the date picker.
bool TDocShowForm::AutoPickOnEnter() {
    if (editorVisible()) {
        auto* label = qobject_cast<TExtLabelVar*>(editedBox_.data());
        if (!label || !label->property("RunClass").toBool())
            return false;
        const QString t = FEditor->value().trimmed();
        const int type = label->qDataType();
        // Loading turns an empty number into 0, so 0 counts as empty for number boxes, and so does
        // a date that cannot be read.
        const bool empty = t.isEmpty() || (type == pdtInteger && t == u"0") ||
                           (type == pdtDate && normalDateText(t).isEmpty()) ||
                           (type == pdtReal && leadingNumber(t) == 0);
        if (!empty)
            return false;
        QWidget* button = label->AddButton();
        // A label without a button of its own may have one by name: "dbeFV31DESC" looks for
        // "abtnFV31DESC".
        if (!button)
            button = vcl::findComponentAs<QWidget>(this, u"abtn"_s + label->objectName().mid(3));
        if (auto* click = qobject_cast<QAbstractButton*>(button)) {
            // The editor is closed before the picker runs; left open, its empty text would
            // overwrite the picked value at the next commit.
            CommitEditor(false);
            click->click();
            RestoreFocus(label);
            return true;
        }
        // Taken before the commit, which clears currentValue_.
        TValue* value = currentValue_;
        if (value && value->OnPicker) {
            CommitEditor(false);
            value->OnPicker(value);
            if (value->Highlight() == hlTeal)
                value->SetHighlight(hlNormal);
            RebindNode(value);
            return true;
        }
        if (auto* sprav = value ? value->FindOwner<TSpravValue>() : nullptr) {
            CommitEditor(false);
            // The node is shown anew only after a choice was made; a cancelled choice still
            // returns true, since the list was offered.
            if (sprav->Choose())
                RebindNode(sprav);
            return true;
        }
        if (value && value->GetFieldType() == u'D') {
            PickDate(value);
            return true;
        }
        return false;
    }
    if (memoEditorVisible()) {
        auto* memo = qobject_cast<TExtMemo*>(editedBox_.data());
        if (memo && FMemoEditor->toPlainText().isEmpty())
            if (auto* click = qobject_cast<QAbstractButton*>(memo->AddButton())) {
                click->click();
                return true;
            }
        return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget()); combo && combo->currentText().isEmpty()) {
        combo->showPopup();
        return true;
    }
    if (auto* date = qobject_cast<vcl::DateEdit*>(QApplication::focusWidget()); date && date->isEmptyDate()) {
        date->dropDown();
        return true;
    }
    return false;
}

void TDocShowForm::ShowBoxNote(QWidget* box) {
    // While a check-error report leads through the boxes, its explanation takes the place of the notes.
    const TArcDocument* document = CurrentDocument();
    if (!box || (document && document->BoundReport()) || FNoBoxNotes)
        return;
    ShowWarning(this, QString(), box->property("Warning").toString());
    // The note must not keep the keyboard, so the document window is made active again.
    activateWindow();
}

void TDocShowForm::CloseBoxNote() {
    if (FindWarningForm()) {
        CloseWarning();
        // A window that is not on screen is not brought to the front just because a note closes.
        if (isVisible())
            activateWindow();
    }
}
