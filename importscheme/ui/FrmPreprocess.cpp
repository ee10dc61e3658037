/*
 * Edits how a range's text values are cut, extended and read as dates, and shows the effect on a
 * sample. The constructor builds the controls, lists the samples, fills the boxes and only then
 * connects the signals. From there an edit ends in changed(), which copies the boxes into rules_
 * and runs PreprocessValue on the sample text; a switch of cutting method passes through
 * methodsChanged first. accept() is the one place that writes to the range.
 */
#include "importscheme/ui/FrmPreprocess.h"

#include "importscheme/ImportSchema.h"
#include "importscheme/RawData.h"
#include "importscheme/ui/DialogsEx.h"
#include "importscheme/ui/FormButtons.h"
#include "importscheme/ui/SchemeDialogs.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// One side of the cut: a count of characters or a fragment.
QGroupBox* side(const QString& title, QWidget* parent, QRadioButton*& byPos, QSpinBox*& count,
                QRadioButton*& byStr, QLineEdit*& text, const char* names[4]) {
    // The new controls go back to the caller through the reference parameters. The four names
    // belong, in order, to the count button, the count, the fragment button and the fragment.
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    byPos = new QRadioButton(u"символов"_s, box);
    byPos->setToolTip(u"удалить определенное количество символов"_s);
    count = new QSpinBox(box);
    // setValue is held to this range too, both for stored counts and for those CutBySelection
    // works out.
    count->setRange(0, 1000);
    byStr = new QRadioButton(u"до фрагмента"_s, box);
    byStr->setToolTip(u"удалить до фрагмента (включительно)"_s);
    text = new QLineEdit(box);
    byPos->setObjectName(QString::fromLatin1(names[0]));
    count->setObjectName(QString::fromLatin1(names[1]));
    byStr->setObjectName(QString::fromLatin1(names[2]));
    text->setObjectName(QString::fromLatin1(names[3]));
    group->addButton(byPos);
    group->addButton(byStr);
    grid->addWidget(byPos, 0, 0);
    grid->addWidget(count, 0, 1);
    grid->addWidget(byStr, 1, 0);
    grid->addWidget(text, 1, 1);
    return box;
}

}  // namespace

// The range is read at once, so it must not be null, and it must outlive the dialog because
// accept() writes to it. raw may be null; Samples allows for that.
TfrmPreprocess::TfrmPreprocess(TRange* range, TRawData* raw, QWidget* parent)
    : QDialog(parent), range_(range), rules_(range->PreprocessRules()) {
    setObjectName(u"frmPreprocess"_s);
    setWindowTitle(u"Предварительная обработка данных"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* cut = new QGroupBox(u" Обрезать текст "_s, this);
    auto* cutRow = new QHBoxLayout(cut);
    const char* begin[4] = {"rbCutBPos", "edtCutB", "rbCutBStr", "edtBPos"};
    const char* end[4] = {"rbCutEPos", "edtCutE", "rbCutEStr", "edtEPos"};
    cutRow->addWidget(side(u" C начала "_s, cut, rbCutBPos, edtCutB, rbCutBStr, edtBPos, begin));
    cutRow->addWidget(side(u" C конца "_s, cut, rbCutEPos, edtCutE, rbCutEStr, edtEPos, end));

    auto* add = new QGroupBox(u" Добавить текст "_s, this);
    auto* addForm = new QFormLayout(add);
    edtPrefix = new QLineEdit(add);
    edtPrefix->setObjectName(u"edtPrefix"_s);
    edtPostfix = new QLineEdit(add);
    edtPostfix->setObjectName(u"edtPostfix"_s);
    addForm->addRow(u"в начале"_s, edtPrefix);
    addForm->addRow(u"в конце"_s, edtPostfix);

    auto* date = new QGroupBox(u" Обработка даты "_s, this);
    auto* dateRow = new QHBoxLayout(date);
    chkAsDate = new QCheckBox(u"Преобразовать в дату"_s, date);
    chkAsDate->setObjectName(u"chkAsDate"_s);
    cbDateOrder = new QComboBox(date);
    cbDateOrder->setObjectName(u"cbDateOrder"_s);
    // The position in this list is cast to and from TDateOrder, so the order here has to match the
    // enum.
    cbDateOrder->addItems({u"день-месяц-год"_s, u"месяц-день-год"_s, u"год-месяц-день"_s});
    dateRow->addWidget(chkAsDate);
    dateRow->addWidget(new QLabel(u"Порядок"_s, date));
    dateRow->addWidget(cbDateOrder, 1);

    auto* sample = new QGroupBox(u" Пример обработки "_s, this);
    auto* sampleForm = new QFormLayout(sample);
    edtSource = new QComboBox(sample);
    edtSource->setObjectName(u"edtSource"_s);
    edtSource->setEditable(true);
    // Text typed as a sample is tried out but not added to the list when Enter is pressed.
    edtSource->setInsertPolicy(QComboBox::NoInsert);
    auto* cutBySelection = new QAction(u"Обрезать по выделенному"_s, edtSource);
    cutBySelection->setObjectName(u"miCutBySelection"_s);
    edtSource->lineEdit()->setContextMenuPolicy(Qt::ActionsContextMenu);
    edtSource->lineEdit()->addAction(cutBySelection);
    edtResult = new QLineEdit(sample);
    edtResult->setObjectName(u"edtResult"_s);
    edtResult->setReadOnly(true);
    QPalette info = edtResult->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    edtResult->setPalette(info);
    sampleForm->addRow(u"До"_s, edtSource);
    sampleForm->addRow(u"После"_s, edtResult);

    QHBoxLayout* buttons = OkCancelRow(this, btnOK, btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cut);
    layout->addWidget(add);
    layout->addWidget(date);
    layout->addWidget(sample);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // No signal is connected yet, so filling causes no runs of changed(); the call at the end of
    // fill() produces the first result. Samples gives at least one entry, so index 0 exists.
    edtSource->addItems(Samples(*range, raw));
    edtSource->setCurrentIndex(0);
    fill();

    connect(cutBySelection, &QAction::triggered, this, &TfrmPreprocess::CutBySelection);
    for (QSpinBox* box : {edtCutB, edtCutE})
        connect(box, &QSpinBox::valueChanged, this, &TfrmPreprocess::changed);
    for (QLineEdit* edit : {edtBPos, edtEPos, edtPrefix, edtPostfix})
        connect(edit, &QLineEdit::textChanged, this, &TfrmPreprocess::changed);
    connect(chkAsDate, &QCheckBox::toggled, this, &TfrmPreprocess::changed);
    connect(cbDateOrder, &QComboBox::currentIndexChanged, this, &TfrmPreprocess::changed);
    connect(edtSource, &QComboBox::currentTextChanged, this, &TfrmPreprocess::changed);
    const std::pair<QRadioButton*, QWidget*> methods[] = {
        {rbCutBPos, edtCutB}, {rbCutBStr, edtBPos}, {rbCutEPos, edtCutE}, {rbCutEStr, edtEPos}};
    // Each method button is tied to the box it needs. The button that goes off reports as well,
    // but only the one going on may move the focus.
    for (const auto& [button, box] : methods)
        connect(button, &QRadioButton::toggled, this, [this, box](bool on) {
            if (on && !filling_)
                methodsChanged(box);
        });
}

QStringList TfrmPreprocess::Samples(const TRange& range, const TRawData* raw) {
    QStringList samples;
    if (range.Kind() == rkRange) {
        // A sheet that is not found, or no raw data, skips the loop and leads to the row of digits
        // below.
        const TSheetDataSet* sheet = raw ? raw->FindByName(range.SourceDataSetName()) : nullptr;
        for (int k = 0; sheet && k < range.CellCount(); ++k) {
            const TCell cell = range.CellAt(k);
            const QString text = sheet->CellText(cell.Col, cell.Row);
            if (!text.isEmpty())
                samples << text;
        }
    } else if (range.Kind() == rkVariable) {
        // Numbers are counted out only for a whole start with a rising step: start 10, step 5 and
        // 3 repeats give 10, 15, 20. Otherwise, also for a falling step, the start value stands
        // alone. The index is widened before multiplying because a product such as 65534 * 65535
        // does not fit a 32-bit int.
        bool whole = false;
        const qlonglong start = range.StartValue().trimmed().toLongLong(&whole);
        if (range.Step() <= 0 || !whole)
            samples << range.StartValue();
        else
            for (int i = 0; i < range.RepeatCount(); ++i)
                samples << QString::number(start + qlonglong(i) * range.Step());
    }
    if (samples.isEmpty())
        samples << u"01234567890123456789"_s;
    return samples;
}

void TfrmPreprocess::fill() {
    // Holds changed() back: a run between two setters would copy boxes not yet filled into rules_,
    // which the lines below still read.
    filling_ = true;
    edtCutB->setValue(rules_.CutLeft);
    edtCutE->setValue(rules_.CutRight);
    chkAsDate->setChecked(rules_.ConvertToDate);
    cbDateOrder->setCurrentIndex(int(rules_.DateOrder));
    (rules_.CutLeftMethod == cmSubstr ? rbCutBStr : rbCutBPos)->setChecked(true);
    (rules_.CutRightMethod == cmSubstr ? rbCutEStr : rbCutEPos)->setChecked(true);
    edtBPos->setText(rules_.CutLeftSubstr);
    edtEPos->setText(rules_.CutRightSubstr);
    edtPrefix->setText(rules_.Prefix);
    edtPostfix->setText(rules_.Postfix);
    // Lowered before methodsChanged, whose call of changed() would otherwise return without a
    // result.
    filling_ = false;
    methodsChanged();
}

void TfrmPreprocess::methodsChanged(QWidget* enabled) {
    const bool leftByPos = rbCutBPos->isChecked();
    const bool rightByPos = rbCutEPos->isChecked();
    edtCutB->setEnabled(leftByPos);
    edtBPos->setEnabled(!leftByPos);
    edtCutE->setEnabled(rightByPos);
    edtEPos->setEnabled(!rightByPos);
    // The focus moves after the boxes are enabled, since Qt gives no focus to a disabled widget.
    if (enabled && isVisible())
        enabled->setFocus();
    changed();
}

void TfrmPreprocess::changed() {
    if (filling_)
        return;
    // All the boxes are copied, whichever one changed. A disabled box is copied too, so its count
    // or fragment is still there when its method is chosen again.
    rules_.CutLeftMethod = rbCutBPos->isChecked() ? cmPos : cmSubstr;
    rules_.CutRightMethod = rbCutEPos->isChecked() ? cmPos : cmSubstr;
    rules_.CutLeft = edtCutB->value();
    rules_.CutRight = edtCutE->value();
    rules_.CutLeftSubstr = edtBPos->text();
    rules_.CutRightSubstr = edtEPos->text();
    rules_.ConvertToDate = chkAsDate->isChecked();
    rules_.DateOrder = TDateOrder(std::max(0, cbDateOrder->currentIndex()));
    rules_.Prefix = edtPrefix->text();
    rules_.Postfix = edtPostfix->text();
    cbDateOrder->setEnabled(rules_.ConvertToDate);
    QString result = PreprocessValue(edtSource->currentText(), rules_);
    // An empty result with the date option on is shown as question marks; they appear in the
    // sample only and do not enter rules_.
    if (rules_.ConvertToDate && result.isEmpty())
        result = u"??.??.??"_s;
    edtResult->setText(result);
    edtResult->selectAll();
}

// In the sample of twenty digits, selecting five from position 3 gives the counts 3 and 20 - 3 - 5
// = 12, which lie around 34567. Without a selection the cursor splits the text, so the two counts
// add up to its whole length.
void TfrmPreprocess::CutBySelection() {
    const QLineEdit* edit = edtSource->lineEdit();
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int length = edit->selectedText().size();
    edtCutB->setValue(start);
    edtCutE->setValue(int(edit->text().size()) - start - length);
}

bool TfrmPreprocess::Run() {
    return ExecOkCancel(*this);
}

void TfrmPreprocess::accept() {
    // Written before the base call closes the dialog, so the range is already updated when Run
    // returns.
    range_->SetPreprocessRules(rules_);
    QDialog::accept();
}

bool EditPreprocess(TRange* range, TRawData* raw, QWidget* parent) {
    TfrmPreprocess form(range, raw, parent);
    return form.Run();
}
