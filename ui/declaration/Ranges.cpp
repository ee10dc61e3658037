/*
 * Shows the rates and measures of a goods item in a modal window and lets the user pick one rate
 * per payment kind or enter a new one. ShowModal has FormShow build the panels once from RateLists
 * and MeasureLists; panels, buttons and radio buttons are tied together by integer tags. The
 * layout is computed by hand from the font height and the width of the scroll area. A choice stays
 * in the radio buttons until done writes it to RateIndexes, on OK or "for all goods" alone. A new
 * rate comes from a second dialog, whose fields MakeItem turns into an item that AddUserRate
 * appends to the live list.
 */
#include "ui/declaration/Ranges.h"

#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "model/boxes/Country.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/zip/UnzipFiles.h"
#include "refdata/tariff/BaseList.h"
#include "refdata/tariff/PermissionItems.h"
#include "ui/declaration/FormDclViewRates.h"
#include "ui/kit/HtmView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRangesHelpContext = 52;
constexpr int kRangesButtonHelp = 141;

// Matches the word anywhere in the text and in any letter case. An empty condition is not basic by
// this test, so callers check for emptiness separately.
bool rangesIsBasic(const QString& condition) {
    return condition.contains(u"БАЗОВАЯ"_s, Qt::CaseInsensitive);
}

TMeasureEntry rangesWithCondition(const TMeasureEntry& m) {
    TMeasureEntry row = m;
    QString text = m.Text;
    // Trailing blanks go first so that the comma follows the last word directly: "10% " with the
    // condition "X" becomes "10%, если это X".
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    row.Text = text + u", если это "_s + m.Condition;
    return row;
}

// Without dots, slashes or colons the name cannot lead out of the folder it is joined to. An empty
// name fails too, so no path is built from a missing reference.
bool rangesPlainName(const QString& name, int length) {
    static const QRegularExpression plain(u"^[A-Za-z0-9]+$"_s);
    return !name.isEmpty() && name.size() <= length && plain.match(name).hasMatch();
}

// A private folder for the unpacked pages, removed when the program ends.
QString rangesPageFolder() {
    // Created on the first call and shared by later ones, so a page stays on disk while its viewer
    // is open. If the folder could not be created the result is empty and callers give up.
    static QTemporaryDir folder(QDir::tempPath() + u"/talv-pages-XXXXXX"_s);
    return folder.isValid() ? folder.path() : QString();
}

}  // namespace

// Works out the rows in display order. Given A (basic), B with condition "X" and C without a
// condition, the result is "B, если это X" and then "A в остальных случаях"; C gets no row. An
// empty list, or a single measure without text, gives no rows.
QList<TMeasureEntry> MeasureRows(const QList<TMeasureEntry>& measures) {
    QList<TMeasureEntry> rows;
    if (measures.isEmpty())
        return rows;
    if (measures.size() == 1) {
        const TMeasureEntry& m = measures.front();
        if (m.Text.isEmpty())
            return rows;
        rows << (!m.Condition.isEmpty() && !rangesIsBasic(m.Condition) ? rangesWithCondition(m) : m);
        return rows;
    }
    const TMeasureEntry& first = measures.front();
    // Only the first entry can stand as the basic measure; its condition may be empty or carry the
    // basic mark. It is held back and added after the conditional rows.
    if (first.Condition.isEmpty() || rangesIsBasic(first.Condition)) {
        for (qsizetype i = 1; i < measures.size(); ++i)
            if (!measures[i].Condition.isEmpty() && !rangesIsBasic(measures[i].Condition))
                rows << rangesWithCondition(measures[i]);
        TMeasureEntry basic = first;
        // The "in other cases" wording makes sense only after conditional rows, so a basic measure
        // that ends up alone keeps its plain text.
        if (!rows.isEmpty())
            basic.Text += u" в остальных случаях"_s;
        rows << basic;
    } else {
        for (const TMeasureEntry& m : measures)
            if (!m.Condition.isEmpty() && !rangesIsBasic(m.Condition))
                rows << rangesWithCondition(m);
    }
    return rows;
}

QString BasisText(const QString& basis, bool link) {
    return u"Основание:\r"_s + (link ? u"См. "_s : QString()) + basis;
}

QString UnpackClassifierPage(const QString& classifierFolder, const QString& archive, const QString& page) {
    // Both names come from reference data: only plain names may become parts of a path.
    if (!rangesPlainName(archive, 8) || !rangesPlainName(page, 5) || classifierFolder.isEmpty())
        return {};
    const QString folder = rangesPageFolder();
    if (folder.isEmpty())
        return {};
    const QString zip = QDir(classifierFolder).filePath(u"DBF/"_s + archive + u".ZIP"_s);
    const QString file = page + u".HTM"_s;
    if (!UnzipFiles(zip, folder, false, {file}))
        return {};
    // A successful unpack does not by itself prove that the archive held this page, so the file is
    // looked for before its path is handed out.
    const QString unpacked = QDir(folder).filePath(file);
    return QFileInfo::exists(unpacked) ? unpacked : QString();
}

// --- TfrmRanges ------------------------------------------------------------------------------------------

TfrmRanges::TfrmRanges(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmRanges"_s);
    setProperty("helpContext", kRangesHelpContext);
    resize(720, 520);
    auto* outer = new QVBoxLayout(this);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(u"pnlTop"_s);
    auto* topLayout = new QVBoxLayout(pnlTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* topTitle = new QLabel(u"   Описание товара"_s, pnlTop);
    topLayout->addWidget(topTitle);
    meDescription = new QPlainTextEdit(pnlTop);
    meDescription->setObjectName(u"meDescription"_s);
    meDescription->setReadOnly(true);
    meDescription->setToolTip(u"Описание товара из ГТД"_s);
    topLayout->addWidget(meDescription);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(u"splTop"_s);
    splitter->addWidget(pnlTop);
    auto* body = new QWidget(splitter);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    sbGroups = new QWidget(body);
    sbGroups->setObjectName(u"sbGroups"_s);
    sbGroups->setFixedWidth(150);
    bodyLayout->addWidget(sbGroups);
    sbData = new QScrollArea(body);
    sbData->setObjectName(u"sbData"_s);
    // The host widget is sized by LayoutPanels itself; a resizable scroll area would override that
    // size.
    sbData->setWidgetResizable(false);
    dataHost_ = new QWidget;
    sbData->setWidget(dataHost_);
    // This filter brings wheel turns over the viewport to eventFilter even while the
    // application-wide hook is off.
    sbData->viewport()->installEventFilter(this);
    bodyLayout->addWidget(sbData, 1);
    splitter->addWidget(body);
    outer->addWidget(splitter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(u"OK"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnAll = new QPushButton(u"Для всех товаров"_s, this);
    btnAll->setObjectName(u"btnAll"_s);
    CancelBtn = new QPushButton(u"Отмена"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    HelpBtn = new QPushButton(u"Справка"_s, this);
    HelpBtn->setObjectName(u"HelpBtn"_s);
    HelpBtn->setProperty("helpContext", kRangesButtonHelp);
    for (QPushButton* b : {btnOk, btnAll, CancelBtn, HelpBtn})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    // The buttons close through the overridden done, which stores the choices and removes the key
    // hook. Closing the dialog by another route would skip both.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(rtl::mrOk); });
    connect(btnAll, &QPushButton::clicked, this, [this] { done(rtl::mrAll); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(rtl::mrCancel); });
    // The flag reported by the dialog is dropped here: a null item is all AddUserRate needs to
    // know that nothing was entered.
    NewRate = [this](int kind, const TRateItemContext& context, TSouz* signs) {
        bool changed = false;
        return NewRateDialog(kind, context, signs, changed);
    };
    // An empty classifier folder makes UnpackClassifierPage return an empty path, so a click
    // without settings, archive or page simply opens nothing.
    OpenBasisLink = [](const QString& archive, const QString& page) {
        const TSettings* settings = Settings();
        const QString folder = settings && settings->SetTNVED ? settings->SetTNVED->TnVedDir->Value : QString();
        const QString file = UnpackClassifierPage(folder, archive, page);
        if (!file.isEmpty())
            ShowHtmlReport(page, file, true);
    };
}

// Covers a dialog destroyed while still active; after a normal close done has already taken the
// hook off.
TfrmRanges::~TfrmRanges() {
    if (hooked_)
        qApp->removeEventFilter(this);
}

// Built afresh on each call from the public fields, so rows added later are worded with the values
// in force then. Without a country the code, Prefer and Develop keep their defaults.
TRateItemContext TfrmRanges::Context() const {
    TRateItemContext context;
    context.Import = Import;
    if (Country) {
        context.CountryCode = Country->Code()->GetText().trimmed();
        context.Prefer = Country->CountryAttributes.Prefer;
        context.Develop = Country->CountryAttributes.Develop;
    }
    // This comes after the country's attributes on purpose: the letter S replaces the country's
    // own Prefer value. It is passed on in the case it was given.
    if (CountryLetter == u'S' || CountryLetter == u's')
        context.Prefer = CountryLetter;
    return context;
}

// The font has to be set before FormShow, because the panel heights computed there come from
// fontMetrics and from the size hints of the widgets.
int TfrmRanges::ShowModal() {
    setWindowTitle(Caption);
    if (!FontName.isEmpty()) {
        QFont f = font();
        f.setFamily(FontName);
        setFont(f);
    }
    FormShow();
    return vcl::execDialog(*this, {u"frmRanges"_s, Caption, {}, {}, {}, {}});
}

QLabel* TfrmRanges::makeLabel(QFrame* frame, const QString& name, const QString& text, const QColor& colour) {
    auto* label = new QLabel(text, frame);
    label->setObjectName(name);
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

QLabel* TfrmRanges::makeBasisLabel(QFrame* frame, const QString& name, const QString& basis, const QString& archive,
                                   const QString& page) {
    const TSettings* settings = Settings();
    // The "archive" property set below is what eventFilter takes as the mark of a link. A basis
    // without an archive, such as that of a user's rate, therefore stays plain text and gets no
    // hand cursor.
    const bool link = settings && settings->SetTNVED && settings->SetTNVED->IsAvailable() && !archive.isEmpty();
    QLabel* label = makeLabel(frame, name, BasisText(basis, link), Qt::darkMagenta);
    if (link) {
        label->setCursor(Qt::PointingHandCursor);
        label->setProperty("archive", archive);
        label->setProperty("page", page);
        label->installEventFilter(this);
    }
    return label;
}

TfrmRanges::TPanel TfrmRanges::newPanel(const QString& name, const QString& titleName, const QString& title) {
    auto* frame = new QFrame(dataHost_);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    // The frame must accept focus, since GroupClick focuses it when the panel has no ticked radio
    // button. The filter on the next line lets a click on the frame select its group.
    frame->setFocusPolicy(Qt::StrongFocus);
    frame->installEventFilter(this);
    TPanel panel;
    panel.Frame = frame;
    panel.Title = makeLabel(frame, titleName, title, Qt::black);
    QFont bold = panel.Title->font();
    bold.setBold(true);
    bold.setUnderline(true);
    panel.Title->setFont(bold);
    return panel;
}

void TfrmRanges::addGroupButton(const QString& caption, const QString& hint, int panel) {
    auto* button = new QPushButton(caption, sbGroups);
    button->setObjectName(u"btnGroup_"_s + QString::number(GroupButtons.size()));
    button->setToolTip(hint);
    // The tag is the panel's position in panels_, while the click handler captures the button's
    // own position in GroupButtons. Both stay valid because buttons and panels are only appended.
    vcl::setTag(button, panel);
    const int index = int(GroupButtons.size());
    connect(button, &QPushButton::clicked, this, [this, index] { GroupClick(index); });
    GroupButtons << button;
}

// Adds the widgets of one rate but does not place them; LayoutPanels must run afterwards. The
// object names end in the row number padded to two digits, so the third row of PayPanel_2 has the
// radio button rb_PayPanel_2_02.
void TfrmRanges::addRateRow(TPanel& panel, const TBaseItem& item, int index, bool checked) {
    const QString name = panel.Frame->objectName();
    const QString row = u"%1"_s.arg(int(panel.Rows.size()), 2, 10, QChar(u'0'));
    TPanel::TRow r;
    if (!item.Description.trimmed().isEmpty())
        r.Note = makeLabel(panel.Frame, u"lb_%1_%2"_s.arg(name, row), item.Description, Qt::darkBlue);
    // All radio buttons of a panel share the frame as parent, and Qt makes such siblings
    // exclusive, so each payment kind has its own single choice. The tag keeps the index in the
    // rate list, which takeChoices reads back.
    auto* radio = new QRadioButton(item.DisplayText(Context(), 1).trimmed(), panel.Frame);
    radio->setObjectName(u"rb_%1_%2"_s.arg(name, row));
    vcl::setTag(radio, index);
    radio->setChecked(checked);
    r.Main = radio;
    if (!item.Order.Name.trimmed().isEmpty())
        r.Basis = makeBasisLabel(panel.Frame, u"lbp_%1_%2"_s.arg(name, row), item.Order.Name.trimmed(),
                                 item.Order.ShortName.trimmed(), item.Order.FileName.trimmed());
    panel.Rows << r;
}

// The caption is split at "|": for "A|B" the panel title and button read A and the button's hint
// is B. If the stored index matches no item, no radio button is ticked.
void TfrmRanges::buildPaymentPanel(int kind) {
    TBaseList* list = RateLists[size_t(kind)];
    const QString caption = list->Caption;
    const QString name = u"PayPanel_"_s + QString::number(kind);
    TPanel panel = newPanel(name, u"lb_"_s + name, caption.section(u'|', 0, 0));
    panel.Kind = kind;
    for (int i = 0; i < int(list->Items.size()); ++i)
        addRateRow(panel, *list->Items[size_t(i)], i, i == RateIndexes[size_t(kind)]);
    panel.AddButton = new QPushButton(u"  Задать ставку  "_s, panel.Frame);
    panel.AddButton->setObjectName(u"btn_"_s + name);
    // The button is in no layout, so it has to be given its size here; layoutPanel only moves it
    // and reads its height.
    panel.AddButton->adjustSize();
    connect(panel.AddButton, &QPushButton::clicked, this, [this, kind] { AddUserRate(kind); });
    // The list keeps a copy, so the panel has to be complete before this line. The button is added
    // after it and points at the last position.
    panels_ << panel;
    addGroupButton(caption.section(u'|', 0, 0), caption.section(u'|', 1), int(panels_.size()) - 1);
}

void TfrmRanges::buildMeasurePanel(int measure) {
    TMeasureList* list = MeasureLists[size_t(measure)];
    // Measure captions have three parts: for "A|B|C" the button reads A, its hint is B and the
    // panel title is C.
    const QString caption = list->Caption;
    const QString name = u"PermPanel_"_s + QString::number(measure);
    TPanel panel = newPanel(name, u"lb_%1_"_s.arg(name), caption.section(u'|', 2));
    panel.Measure = measure;
    const TRateItemContext context = Context();
    QList<TMeasureEntry> entries;
    for (const auto& item : list->Items) {
        TMeasureEntry e;
        // Texts are trimmed here so that a value of blanks counts as empty below and produces no
        // widget in its row.
        e.Text = item->DisplayText(context, 1).trimmed();
        e.Basis = item->Order.Name.trimmed();
        e.Additional = item->NoteText(context).trimmed();
        e.Archive = item->Order.ShortName.trimmed();
        e.Page = item->Order.FileName.trimmed();
        entries << e;
    }
    for (const TMeasureEntry& e : MeasureRows(entries)) {
        const QString row = u"%1"_s.arg(int(panel.Rows.size()), 2, 10, QChar(u'0'));
        TPanel::TRow r;
        if (!e.Text.isEmpty())
            r.Main = makeLabel(panel.Frame, u"lb_%1_%2"_s.arg(name, row), e.Text, Qt::black);
        if (!e.Basis.isEmpty())
            r.Basis = makeBasisLabel(panel.Frame, u"lbp_%1_%2"_s.arg(name, row), e.Basis, e.Archive, e.Page);
        if (!e.Additional.isEmpty())
            r.Additional = makeLabel(panel.Frame, u"lba_%1_%2"_s.arg(name, row), e.Additional, Qt::red);
        panel.Rows << r;
    }
    panels_ << panel;
    addGroupButton(caption.section(u'|', 0, 0), caption.section(u'|', 1, 1), int(panels_.size()) - 1);
}

void TfrmRanges::FormShow() {
    if (built_)
        return;
    built_ = true;
    btnAll->setVisible(AllVisible);
    CancelBtn->setEnabled(CancelEnabled);
    // Changing a window flag hides a window that is already visible, so this has to happen before
    // execDialog shows the dialog.
    if (!CloseEnabled)
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    meDescription->setPlainText(GoodsDescription.join(u'\n'));
    // A description made only of blank lines counts as none, and the whole top panel disappears
    // with it.
    pnlTop->setVisible(DescriptionVisible && !GoodsDescription.join(QString()).trimmed().isEmpty());
    int first = -1;
    for (int k = 0; k < RatesKindCount; ++k)
        if (RateLists[size_t(k)]) {
            // The group of the payment kind in Mode is the one opened first. Its position is noted
            // before the panel is built, when the button count equals the index the new button
            // will get.
            if (k == Mode)
                first = int(GroupButtons.size());
            buildPaymentPanel(k);
        }
    for (int m = 0; m < MeasureTabCount; ++m)
        if (MeasureLists[size_t(m)] && !MeasureLists[size_t(m)]->Items.empty())
            buildMeasurePanel(m);
    int top = 0;
    for (QPushButton* button : GroupButtons) {
        // The buttons are stacked by hand with a gap of 2 pixels: with a height of 24 they start
        // at 0, 26 and 52.
        button->setGeometry(5, top, sbGroups->width() - 10, button->sizeHint().height());
        top += button->sizeHint().height() + 2;
    }
    // The order matters: updateMinimumWidth reads the placed geometry of the add buttons, and
    // GroupClick scrolls to the y of a panel. Both would see unplaced widgets before the layout.
    LayoutPanels();
    updateMinimumWidth();
    if (!GroupButtons.isEmpty())
        GroupClick(first >= 0 ? first : 0);
}

// Places one panel and returns the top of the next. With a font height of 15 the small gap is 3: a
// title 15 high ends at 20, a radio button 20 high runs from 35 to 55, its basis 15 high from 58
// to 73, an add button 25 high from 76 to 101, and the closing gap makes the panel 116 high.
int TfrmRanges::layoutPanel(TPanel& panel, int top, int width) {
    const int h = fontMetrics().height();
    const int g = int(h * 0.2);
    const int wrap = width - 15;
    const auto place = [&](QWidget* w, int y) {
        w->setFixedWidth(wrap);
        // Labels wrap, so their height depends on the width just fixed; the size hint serves when
        // no height for that width is known. A radio button does not wrap and takes the height of
        // its hint.
        if (auto* label = qobject_cast<QLabel*>(w))
            w->setFixedHeight(label->heightForWidth(wrap) > 0 ? label->heightForWidth(wrap) : label->sizeHint().height());
        else
            w->setFixedHeight(w->sizeHint().height());
        w->move(5, y);
        return y + w->height();
    };
    int y = place(panel.Title, 5);
    for (const TPanel::TRow& row : panel.Rows) {
        y += h;
        if (row.Note)
            y = place(row.Note, y);
        if (row.Main)
            y = place(row.Main, y + (row.Note ? g : 0));
        if (row.Basis)
            y = place(row.Basis, y + g);
        if (row.Additional)
            y = place(row.Additional, y);
    }
    if (panel.AddButton) {
        panel.AddButton->move(5, y + g);
        y += g + panel.AddButton->height();
    }
    y += h;
    panel.Frame->setGeometry(0, top, width, y);
    return top + y;
}

void TfrmRanges::LayoutPanels() {
    // Resizing the host can change the scroll range, so the position is kept and set again at the
    // end; the bar limits it to the new range.
    const int scroll = sbData->verticalScrollBar()->value();
    const int width = std::max(200, sbData->viewport()->width());
    int top = 0;
    for (TPanel& panel : panels_)
        top = layoutPanel(panel, top, width);
    // With no panels the total height is 0; the host still gets a height of 1.
    dataHost_->resize(width, std::max(top, 1));
    sbData->verticalScrollBar()->setValue(scroll);
}

// Keeps the add buttons from being cut off when the window is narrowed. With the last pixel of the
// widest button at 124 and no scroll bar showing, the minimum is 150 + 124 + 20 = 294. Without
// payment panels no minimum is set.
void TfrmRanges::updateMinimumWidth() {
    int right = 0;
    for (const TPanel& panel : panels_)
        if (panel.AddButton)
            right = std::max(right, panel.AddButton->geometry().right());
    if (!right)
        return;
    const int bar = sbData->verticalScrollBar()->isVisible() ? sbData->verticalScrollBar()->width() : 0;
    setMinimumWidth(sbGroups->width() + right + 20 + bar);
}

// An index out of range is ignored. Otherwise the button is coloured, its panel scrolled into view
// and the focus moved there, and the index is kept for StepGroup to count from.
void TfrmRanges::GroupClick(int index) {
    if (index < 0 || index >= GroupButtons.size())
        return;
    current_ = index;
    for (int i = 0; i < GroupButtons.size(); ++i) {
        QPalette p = GroupButtons[i]->palette();
        p.setColor(QPalette::Button, i == index ? QColor(Qt::darkCyan) : QColor(Qt::lightGray));
        GroupButtons[i]->setPalette(p);
    }
    TPanel& panel = panels_[vcl::tag(GroupButtons[index])];
    sbData->ensureWidgetVisible(panel.Frame, 0, 0);
    // ensureWidgetVisible would be content with the panel anywhere in view; setting the bar brings
    // its top edge to the top, as far as the scroll range allows.
    sbData->verticalScrollBar()->setValue(panel.Frame->y());
    QWidget* focus = panel.Frame;
    // In a measure panel the main widget is a label, so the cast yields null and the focus stays
    // with the frame.
    for (const TPanel::TRow& row : panel.Rows)
        if (auto* radio = qobject_cast<QRadioButton*>(row.Main); radio && radio->isChecked())
            focus = radio;
    focus->setFocus();
}

void TfrmRanges::StepGroup(int direction, bool wrap) {
    if (GroupButtons.isEmpty())
        return;
    int next = current_ + direction;
    if (wrap)
        next = (next + int(GroupButtons.size())) % int(GroupButtons.size());
    else if (next < 0 || next >= GroupButtons.size())
        return;
    GroupClick(next);
}

// Does nothing when the kind has no list or the entry was cancelled. The list takes ownership of
// the new item, and the radio button carries the index the item got there.
void TfrmRanges::AddUserRate(int kind) {
    TBaseList* list = RateLists[size_t(kind)];
    if (!list || !NewRate)
        return;
    std::unique_ptr<TBaseItem> item = NewRate(kind, Context(), RateSigns);
    if (!item)
        return;
    item->Order.Name = u"Ставка введена пользователем..."_s;
    const int index = int(list->Items.size());
    list->Items.push_back(std::move(item));
    for (TPanel& panel : panels_)
        if (panel.Kind == kind) {
            // Creating the radio button ticked unticks the earlier choice of the panel through
            // Qt's exclusive siblings.
            addRateRow(panel, *list->Items.back(), index, true);
            const TPanel::TRow& row = panel.Rows.back();
            // Widgets added to a parent that is already visible stay hidden until shown
            // explicitly. Rate rows have no additional text, so three widgets are enough.
            for (QWidget* w : std::initializer_list<QWidget*>{row.Note, row.Main, row.Basis})
                if (w)
                    w->show();
        }
    LayoutPanels();
}

// The maximum is 0 when everything fits. The navigation keys then keep their usual meaning, such
// as the arrows moving between radio buttons.
bool TfrmRanges::canScroll() const {
    return sbData->verticalScrollBar()->maximum() > 0;
}

void TfrmRanges::takeChoices() {
    // Measure panels have kind -1 and must be skipped before the kind is used as an index. A
    // payment panel with nothing ticked leaves its stored index as it was.
    for (const TPanel& panel : panels_) {
        if (panel.Kind < 0)
            continue;
        for (const TPanel::TRow& row : panel.Rows)
            if (auto* radio = qobject_cast<QRadioButton*>(row.Main); radio && radio->isChecked())
                RateIndexes[size_t(panel.Kind)] = vcl::tag(radio);
    }
}

void TfrmRanges::done(int result) {
    // Any other result leaves RateIndexes untouched, so cancelling keeps the previous choice.
    if (result == rtl::mrOk || result == rtl::mrAll)
        takeChoices();
    if (hooked_) {
        qApp->removeEventFilter(this);
        hooked_ = false;
    }
    QDialog::done(result);
}

// The filter sits on the application because a focused child, such as a radio button or the
// description, would otherwise use the arrow and page keys before the dialog saw them. hooked_
// keeps installing and removing in pairs.
bool TfrmRanges::event(QEvent* event) {
    // The key hook lives while the dialog is active.
    if (event->type() == QEvent::WindowActivate && !hooked_) {
        qApp->installEventFilter(this);
        hooked_ = true;
    } else if (event->type() == QEvent::WindowDeactivate && hooked_) {
        qApp->removeEventFilter(this);
        hooked_ = false;
    }
    return QDialog::event(event);
}

void TfrmRanges::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Resizes before FormShow has run have no panels to place.
    if (built_)
        LayoutPanels();
}

// While the hook is on this sees the events of the whole application, so each branch checks which
// object is meant. Links come first, then clicks on a panel, the wheel and finally keys.
bool TfrmRanges::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->property("archive").isValid()) {
            if (OpenBasisLink)
                OpenBasisLink(label->property("archive").toString(), label->property("page").toString());
            // Taking the release keeps it from passing on to the frame under the label, which
            // would also select the group.
            return true;
        }
        if (auto* frame = qobject_cast<QFrame*>(watched))
            for (int i = 0; i < GroupButtons.size(); ++i)
                if (panels_[vcl::tag(GroupButtons[i])].Frame == frame)
                    GroupClick(i);
    }
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Widgets inside the panels count as well, so the wheel scrolls with the pointer over a
        // radio button or label. One event moves the bar by one single step, however large the
        // turn.
        if (auto* w = qobject_cast<QWidget*>(watched); w && (w == sbData->viewport() || sbData->isAncestorOf(w))) {
            QScrollBar* bar = sbData->verticalScrollBar();
            bar->setValue(bar->value() + (wheel->angleDelta().y() < 0 ? bar->singleStep() : -bar->singleStep()));
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress || !isActiveWindow())
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys typed into another window (the new-rate dialog) are its own.
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() != this)
        return false;
    // Returning true keeps the key from the focused widget; a key that HandleKey declines goes on
    // to it as usual.
    return HandleKey(key->key(), key->modifiers());
}

bool TfrmRanges::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter confirms wherever the focus is, even on another button. Going through click
            // means a disabled OK button does nothing.
            btnOk->click();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (ctrl && canScroll()) {
                // Qt reports Shift+Tab as Backtab, so either that key or the Shift modifier means
                // backwards. Without Ctrl, Tab falls through and moves the focus as usual.
                StepGroup(key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier) ? -1 : 1, true);
                return true;
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (canScroll()) {
                QScrollBar* bar = sbData->verticalScrollBar();
                bar->setValue(bar->value() + (key == Qt::Key_Down ? bar->singleStep() : -bar->singleStep()));
                return true;
            }
            break;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            if (canScroll()) {
                // Unlike Ctrl+Tab, the page keys stop at the first and last group.
                StepGroup(key == Qt::Key_PageDown ? 1 : -1, false);
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

// --- the new-rate dialog ------------------------------------------------------------------------------

QString NewRateKindName(int kind) {
    static const QStringList names{u"рублевых сборов"_s,  u"валютных сборов"_s,   u"пошлины"_s,
                                   u"доп. пошлины"_s,     u"спец. пошлины"_s,     u"компенс. пошлины"_s,
                                   u"антидемп. пошлины"_s, u"акциза"_s,            u"НДС"_s};
    return kind >= 0 && kind < names.size() ? names[kind] : QString();
}

int PreferenceBookOption(int kind) {
    static const std::array<int, 13> options{21, 21, 23, 23, 23, 23, 23, 22, 71, 0, 0, 0, 0};
    return kind >= 0 && kind < 13 ? options[size_t(kind)] : 0;
}

// The result is used as a field name in the filter of the preference book: for kind 2 the filter
// becomes F_2="T". Kinds without a case give an empty tag, and then no filter is set.
QString PreferenceBookTag(int kind) {
    switch (kind) {
        case 0:
        case 1:
            return u"F_1"_s;
        case 2:
        case 3:
            return u"F_2"_s;
        case 4:
            return u"F_4"_s;
        case 7:
            return u"F_3"_s;
        case 9:
            return u"F_5"_s;
        default:
            return {};
    }
}

TfrmNewItem::TfrmNewItem(int kind, const TRateItemContext& context, TSouz* signs, QWidget* parent)
    : QDialog(parent), kind_(kind), context_(context) {
    setObjectName(u"frmNewItem"_s);
    setWindowTitle(u"Ввод новой ставки для "_s + NewRateKindName(kind));
    if (signs && signs->active()) {
        for (signs->first(); !signs->eof(); signs->next()) {
            TRateSign sign;
            ReadRateSign(*signs, signs->FieldAsString(u"KOD"_s).trimmed(), sign);
            signs_ << sign;
        }
    }
    // The lists must never be empty: index 0 is what a zero amount falls back to. A plain percent
    // sign stands in when the sign table is absent, inactive or has no records.
    if (signs_.isEmpty())
        signs_ << RateSignOf(u"%"_s);
    auto* grid = new QGridLayout(this);
    static const std::array<QString, 3> captions{u"Ставка"_s, u" Дополнительная составляющая "_s,
                                                 u" Но не менее "_s};
    static const std::array<QString, 3> amountNames{u"edStavka"_s, u"edDop"_s, u"edMin"_s};
    static const std::array<QString, 3> signNames{u"cbStavka"_s, u"cbDop"_s, u"cbMin"_s};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(captions[size_t(i)], this), i, 0);
        auto* amount = new QDoubleSpinBox(this);
        amount->setObjectName(amountNames[size_t(i)]);
        amount->setRange(0, 1e12);
        amount->setDecimals(4);
        grid->addWidget(amount, i, 1);
        auto* sign = new QComboBox(this);
        sign->setObjectName(signNames[size_t(i)]);
        // The entries follow the order of signs_, which lets MakeItem find the sign by the combo
        // box index. A sign without a name is listed by its code.
        for (const TRateSign& s : signs_)
            sign->addItem(s.Name.trimmed().isEmpty() ? s.Code : s.Name.trimmed());
        sign->setCurrentIndex(0);
        sign->setEnabled(false);
        grid->addWidget(sign, i, 2);
        Amounts[size_t(i)] = amount;
        Signs[size_t(i)] = sign;
        // Connected only after the lists are filled and the pointers stored, so that setting up a
        // row does not trigger a recalculation.
        connect(amount, &QDoubleSpinBox::valueChanged, this, [this] { edStavkaChange(); });
        connect(sign, &QComboBox::currentIndexChanged, this, [this] { edStavkaChange(); });
    }
    grid->addWidget(new QLabel(u"Описание"_s, this), 3, 0);
    edOpis = new QLineEdit(u"Пользовательская ставка"_s, this);
    edOpis->setObjectName(u"edOpis"_s);
    edOpis->setMaxLength(255);
    grid->addWidget(edOpis, 3, 1, 1, 2);
    const auto addPicker = [&](int row, const QString& caption, QLineEdit*& edit, const QString& name,
                               void (TfrmNewItem::*click)()) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        grid->addWidget(edit, row, 1);
        auto* button = new QToolButton(this);
        button->setObjectName(name + u"Button"_s);
        button->setText(u"..."_s);
        grid->addWidget(button, row, 2);
        connect(button, &QToolButton::clicked, this, click);
        // The reference parameter ends with this call, so the pointer itself is copied for the
        // handler. textEdited fires on typing but not on setText, so the hint set by the picker
        // stays until the user changes the code by hand.
        QLineEdit* e = edit;
        connect(edit, &QLineEdit::textEdited, this, [e] { e->setToolTip(QString()); });
    };
    addPicker(4, u"Преференция"_s, edPrfrnts, u"edPrfrnts"_s, &TfrmNewItem::edPrfrntsButtonClick);
    addPicker(5, u"Вид платежа"_s, edVidPlat, u"edVidPlat"_s, &TfrmNewItem::edVidPlatButtonClick);
    edPrfrnts->setMaxLength(4);
    edPreview = new QLineEdit(this);
    edPreview->setObjectName(u"edPreview"_s);
    edPreview->setReadOnly(true);
    edPreview->setMaxLength(200);
    grid->addWidget(edPreview, 6, 0, 1, 3);
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"btnOk"_s);
    auto* cancel = new QPushButton(u"Отмена"_s, this);
    cancel->setObjectName(u"btnCancel"_s);
    grid->addWidget(ok, 7, 1);
    grid->addWidget(cancel, 7, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Run once all fields exist, since it writes the preview. It also marks the dialog as changed,
    // which is why the flag is cleared right after it.
    edStavkaChange();
    Changed = false;
}

TfrmNewItem::~TfrmNewItem() = default;

void TfrmNewItem::edStavkaChange() {
    for (int i = 0; i < 3; ++i) {
        QComboBox* sign = Signs[size_t(i)];
        if (!sign)
            return;
        const bool zero = Amounts[size_t(i)]->value() == 0;
        if (zero && sign->currentIndex() != 0) {
            // Without the blocker, resetting the list would call this method again from inside its
            // own loop.
            const QSignalBlocker block(sign);
            sign->setCurrentIndex(0);
        }
        sign->setEnabled(!zero);
    }
    // The preview comes from the same MakeItem that supplies the final result, so both are built
    // by one set of rules. If the kind yields no item the old text stays.
    if (std::unique_ptr<TBaseItem> item = MakeItem())
        edPreview->setText(item->DisplayText(context_, 1).trimmed().left(200));
    Changed = true;
}

void TfrmNewItem::edPrfrntsButtonClick() {
    TSpravRequest request;
    request.Caption = u"Преференции для "_s + NewRateKindName(kind_);
    request.TablePath = SpravTablePath(u' ', u"PRFRNTS.DBF"_s);
    request.KeyField = u"KOD"_s;
    request.ResultField = u"NAME"_s;
    request.Tag = PreferenceBookTag(kind_);
    if (!request.Tag.isEmpty())
        request.ExtraFilter = request.Tag + u"=\"T\""_s;
    request.PositionKey = edPrfrnts->text().trimmed();
    // With no book browser installed the choice is empty, as when nothing was picked, and the
    // field keeps its text.
    const TSpravChoice choice = RatesBookBrowser() ? RatesBookBrowser()(request) : TSpravChoice{};
    if (choice.Key.isEmpty())
        return;
    // Cut to the same four characters the field accepts and MakeItem uses.
    edPrfrnts->setText(choice.Key.trimmed().left(4));
    edPrfrnts->setToolTip(choice.Result);
}

void TfrmNewItem::edVidPlatButtonClick() {
    TSpravRequest request;
    request.Caption = u"Выбор вида платежа"_s;
    request.TablePath = SpravTablePath(u' ', u"KOD_PLAT.DBF"_s);
    request.KeyField = u"KOD"_s;
    request.ResultField = u"KRNAIM"_s;
    request.PositionKey = edVidPlat->text().trimmed();
    const TSpravChoice choice = RatesBookBrowser() ? RatesBookBrowser()(request) : TSpravChoice{};
    if (choice.Key.isEmpty())
        return;
    edVidPlat->setText(choice.Key.trimmed());
    edVidPlat->setToolTip(choice.Result);
}

std::unique_ptr<TBaseItem> TfrmNewItem::MakeItem() const {
    std::unique_ptr<TBaseItem> item = NewRateItem(kind_);
    if (!item)
        return nullptr;
    // An index outside the list, such as the -1 of a combo box without a selection, gives a
    // default sign.
    const auto signOf = [this](int i) {
        const int index = Signs[size_t(i)]->currentIndex();
        return index >= 0 && index < signs_.size() ? signs_[index] : TRateSign{};
    };
    // The flags tell which parts count: amounts of 5, 0 and 2 give a rate of 5, no additional part
    // and a limit of 2, which is a lower bound because LimitIsUpper is false.
    item->SetFlag(nfUser, true);
    item->Description = edOpis ? edOpis->text() : QString();
    item->Rate = Amounts[0]->value();
    item->RateSign = signOf(0);
    item->PlusRate = Amounts[1]->value();
    item->PlusSign = signOf(1);
    item->SetFlag(nfPlus, item->PlusRate != 0);
    item->LimitRate = Amounts[2]->value();
    item->LimitSign = signOf(2);
    item->LimitIsUpper = false;
    item->SetFlag(nfLimit, item->LimitRate != 0);
    const QString preference = edPrfrnts ? edPrfrnts->text().trimmed().left(4) : QString();
    // An empty preference field gets a one-letter default code, so the item does not leave here
    // without one.
    item->PreferenceCode = preference.isEmpty() ? u"О"_s : preference;
    // The basis stays empty here; AddUserRate fills in its name, and with no archive given it is
    // shown as text and not as a link.
    item->Order = {};
    return item;
}

std::unique_ptr<TBaseItem> NewRateDialog(int kind, const TRateItemContext& context, TSouz* signs, bool& changed) {
    TfrmNewItem dialog(kind, context, signs, QApplication::activeWindow());
    const bool ok = vcl::execDialog(dialog, {u"frmNewItem"_s, dialog.windowTitle(), {}, {}, {}, {}}) ==
                    QDialog::Accepted;
    // Reported on Cancel too, so the caller can tell whether anything was edited. The item must be
    // made while the dialog and its fields still exist.
    changed = dialog.Changed;
    return ok ? dialog.MakeItem() : nullptr;
}

void InstallRatesWindow() {
    TRateChoiceWindow::SetFactory([](QObject* owner) -> std::unique_ptr<TRateChoiceWindow> {
        // An owner that is null or not a widget leaves the window without a parent. The unique_ptr
        // owns the window even when it has a Qt parent, so it has to be released before that
        // parent is destroyed.
        return std::make_unique<TfrmRanges>(qobject_cast<QWidget*>(owner));
    });
}
