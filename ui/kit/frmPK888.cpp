/*
 * Builds a goods description from templates. AddFieldPanel turns each "<name>" of a template into
 * a numbered placeholder in patterns_ and an input field whose object name carries the same
 * identifier; UpdateText joins the patterns and puts each field's text in place of its
 * placeholder. That shared identifier is what links text and fields. ComposeDescription drives it:
 * the caller's lines first, then the panels, one UpdateText by hand, then the modal dialog, whose
 * memo lines are the result. Window place and memo height are kept in the form storage between
 * runs.
 */
#include "ui/kit/frmPK888.h"

#include "core/ui/LimitMemo.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/kit/FormStorage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Latin letters, digits and the underscore pass, compared by range because QChar::isLetter would
// let Cyrillic letters through. An empty text passes too, but AddFieldPanel appends a number
// before it asks.
bool isPk888FieldName(const QString& name) {
    for (QChar c : name)
        if (!(c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

struct Pk888Placeholder {
    QString name;
    QString identifier;
};

const QString kPk888Section = QStringLiteral("TfrmPK888");

QString pk888FieldText(const QWidget* w) {
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (auto* edit = qobject_cast<const vcl::PictureEdit*>(w))
        return edit->value();
    return {};
}

}  // namespace

TfrmPK888::TfrmPK888(QWidget* parent) : TGetForm(parent) {
    setObjectName(QStringLiteral("frmPK888"));
    setWindowTitle(QStringLiteral("Формирование описания товара"));
    resize(468, 570);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Описание товара"), this));
    splitter_ = new QSplitter(Qt::Vertical, this);
    QSplitter* splitter = splitter_;
    splitter->setObjectName(QStringLiteral("Splitter"));
    memMaket = new TLimitMemo(splitter);
    memMaket->setObjectName(QStringLiteral("memMaket"));
    memMaket->setReadOnly(true);
    memMaket->setFocusPolicy(Qt::NoFocus);
    memMaket->SetMaxLines(0);
    memMaket->SetMaxLineSize(0);
    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Описание товара должно содержать \nследующие сведения:"), lower);
    heading->setObjectName(QStringLiteral("Label2"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setUnderline(true);
    heading->setFont(bold);
    lowerLayout->addWidget(heading);
    sbFields = new QScrollArea(lower);
    sbFields->setObjectName(QStringLiteral("sbFields"));
    sbFields->setFrameShape(QFrame::NoFrame);
    sbFields->setWidgetResizable(true);
    auto* inner = new QWidget(sbFields);
    panelsLayout_ = new QVBoxLayout(inner);
    panelsLayout_->setContentsMargins(0, 0, 0, 0);
    // The stretch stays the last item and keeps the panels together at the top; AddFieldPanel
    // inserts before it.
    panelsLayout_->addStretch();
    sbFields->setWidget(inner);
    lowerLayout->addWidget(sbFields);
    root->addWidget(splitter, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtn2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(buttons);
    restorePk888Placement();
}

void TfrmPK888::restorePk888Placement() {
    const TFormStorage storage(kPk888Section);
    storage.RestorePlacement(this);
    // Only remembered here: the splitter is not laid out before the window is shown, so showEvent
    // applies the height.
    memoHeight_ = storage.ReadInteger(QStringLiteral("memMaket.Height")).value_or(254);
}

void TfrmPK888::showEvent(QShowEvent* e) {
    TGetForm::showEvent(e);
    // The panes get their heights once the splitter is laid out.
    layout()->activate();
    // The memo gets the stored height and the lower pane the rest: sizes of 200 and 300 with 254
    // stored become 254 and 246. The lower pane is never asked for less than 1.
    const QList<int> sizes = splitter_->sizes();
    if (memoHeight_ > 0 && sizes.size() == 2)
        splitter_->setSizes({memoHeight_, std::max(1, sizes[0] + sizes[1] - memoHeight_)});
    // Zero marks the height as used, so a second show keeps the split the user has set.
    memoHeight_ = 0;
}

void TfrmPK888::done(int result) {
    const TFormStorage storage(kPk888Section);
    storage.SavePlacement(this);
    storage.WriteInteger(QStringLiteral("memMaket.Height"), splitter_->sizes().value(0));
    TGetForm::done(result);
}

bool TfrmPK888::AddFieldPanel(const QString& contents, const QString& sample, const QString& choice) {
    // The pattern line and the placeholders, checked before anything is added.
    QString pattern;
    std::vector<Pk888Placeholder> placeholders;
    // The count runs on across panels, so two templates that both hold "<N>" get N1 and N2. It
    // goes back into counter_ only once the whole template has passed.
    int counter = counter_;
    int pos = 0;
    while (pos < sample.size()) {
        const int open = sample.indexOf(u'<', pos);
        const int close = open < 0 ? -1 : sample.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        const QString name = sample.mid(open + 1, close - open - 1);
        QString identifier = name + QString::number(++counter);
        // A leading "?" asks for a list but is not allowed in a field name: "<?>" as the third
        // placeholder becomes "_3". The unchanged name keeps the "?" for the choice of field
        // below.
        if (identifier.startsWith(u'?'))
            identifier[0] = u'_';
        if (!isPk888FieldName(identifier))
            return false;
        // The piece runs from pos through the "<" itself: "Вес <N> кг" as the first placeholder
        // gives "Вес <N1> кг".
        pattern += sample.mid(pos, open - pos + 1) + identifier + u'>';
        placeholders.push_back({name, identifier});
        pos = close + 1;
    }
    pattern += sample.mid(pos);
    counter_ = counter;

    auto* panel = new QFrame(sbFields->widget());
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout(panel);
    auto* label = new QLabel(contents, panel);
    label->setWordWrap(true);
    if (!sample.isEmpty())
        label->setFixedWidth(225);
    row->addWidget(label);
    for (const Pk888Placeholder& p : placeholders) {
        QWidget* field = nullptr;
        if (p.name.startsWith(u'?')) {
            auto* combo = new QComboBox(panel);
            QString list = choice;
            // A trailing "|" lets the user type a text of his own: "A|B|" is an editable list of A
            // and B that starts empty, "A|B" a fixed one that starts on A. An empty choice is not
            // split, as split would return one empty item.
            const bool editable = list.endsWith(u'|');
            if (editable)
                list.chop(1);
            if (!list.isEmpty())
                combo->addItems(list.split(u'|'));
            combo->setEditable(editable);
            combo->setCurrentIndex(editable || combo->count() == 0 ? -1 : 0);
            // Connected after the first selection, since UpdateText would otherwise run before
            // this panel's pattern is in the list.
            connect(combo, &QComboBox::currentTextChanged, this, &TfrmPK888::UpdateText);
            field = combo;
        } else {
            auto* edit = new vcl::PictureEdit(panel);
            const QChar kind = p.name.isEmpty() ? QChar() : p.name[0];
            if (kind == u'F' || kind == u'N') {
                edit->setDataType(vcl::PictureType::Double);
                edit->setPictureMask(QString(14, u'#'));
            } else if (kind == u'I') {
                edit->setDataType(vcl::PictureType::LongInt);
                edit->setPictureMask(QString(11, u'i'));
            } else {
                edit->setDataType(vcl::PictureType::String);
                edit->setPictureMask(QString(255, u'X'));
            }
            connect(edit, &QLineEdit::textChanged, this, &TfrmPK888::UpdateText);
            field = edit;
        }
        field->setObjectName(QStringLiteral("edi") + p.identifier);
        // As wide as its allowance in "W" characters, a list also its button; a field that does not fit
        // takes what is left of the row and never grows beyond that width.
        int allowance = 0;
        if (auto* combo = qobject_cast<QComboBox*>(field)) {
            for (int i = 0; i < combo->count(); ++i)
                allowance = std::max(allowance, int(combo->itemText(i).size()));
        } else {
            allowance = int(static_cast<vcl::PictureEdit*>(field)->pictureMask().size());
        }
        int width = allowance * fontMetrics().horizontalAdvance(u'W');
        // The button is taken as three quarters of the field's height, rounded: 22 gives 68 / 4 =
        // 17.
        if (qobject_cast<QComboBox*>(field))
            width += (field->sizeHint().height() * 3 + 2) / 4;
        field->setMaximumWidth(std::max(width, 1));
        field->setSizePolicy(QSizePolicy::Expanding, field->sizePolicy().verticalPolicy());
        row->addWidget(field, 1);
    }
    panelsLayout_->insertWidget(panelsLayout_->count() - 1, panel);
    if (!pattern.isEmpty())
        patterns_ << pattern;
    return true;
}

void TfrmPK888::UpdateText() {
    QString text = patterns_.join(u'\n');
    // The fields sit inside the panels, so the search goes through all levels; the prefix leaves
    // out labels and frames. "ediN1" without its first three characters names the placeholder
    // "<N1>".
    for (QWidget* w : sbFields->widget()->findChildren<QWidget*>())
        if (w->objectName().startsWith(u"edi"))
            text.replace(u'<' + w->objectName().mid(3) + u'>', pk888FieldText(w).trimmed());
    memMaket->setPlainText(text);
}

bool TGoodsBuilderWindow::ComposeDescription(const QStringList& lines, const std::vector<TFieldPanel>& panels,
                                             QStringList& composed) {
    TfrmPK888 window;
    // The caller's lines go in before any panel, as this assignment replaces the whole pattern
    // list.
    window.Lines() = lines;
    for (const TFieldPanel& p : panels)
        if (!window.AddFieldPanel(p.Contents, p.Sample, p.Choice)) {
            rtl::ask(rtl::DlgKind::Error, QString(),
                     QStringLiteral("Шаблон описания \"%1\" содержит недопустимое имя поля.").arg(p.Sample),
                     rtl::mbOK);
            return false;
        }
    // Fields report changes only, so the first text, with fixed lists already standing on their
    // first item, is made by hand.
    window.UpdateText();
    if (vcl::execDialog(window, {QStringLiteral("TfrmPK888"), window.windowTitle(), {}, {}, {}, {}}) != QDialog::Accepted)
        return false;
    composed = window.memMaket->Lines();
    return true;
}
