#include "ui/dialogs/GetGood.h"

#include "core/ui/FormFont.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"
#include "ui/dialogs/ChoiceButtons.h"

#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/ui/ChoiceDialogs.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/ModalDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString goodsKey(int archive, int goods) {
    return u"%1%2"_s.arg(archive, 6, 10, QChar(u'0')).arg(goods, 3, 10, QChar(u'0'));
}

// "Товар № %3s (код %10s)": both right-aligned in their widths, never cut.
QString goodsLine(const QString& number, const QString& code) {
    const QString shown = code.trimmed().isEmpty() ? u"не заполнен"_s : code;
    return u"Товар № "_s + number.rightJustified(3, u' ') + u" (код "_s + shown.rightJustified(10, u' ') + u")"_s;
}

// The goods items of a document: line i is goods item i + 1.
class TDocumentGoods : public TGoodsDescriptions {
  public:
    explicit TDocumentGoods(TArcDocument* doc) : doc_(doc) {}
    std::optional<QString> ValueText(int item, const QString& name) const override {
        TArcAddition* goods = doc_->Item(item + 1);
        auto* value = goods ? dynamic_cast<TValue*>(goods->FindValue(name, 3)) : nullptr;
        if (!value)
            return std::nullopt;
        return value->GetText();
    }

  private:
    TArcDocument* doc_;
};

// The goods records of an archived document: line i is the record of its goods number.
class TTableGoods : public TGoodsDescriptions {
  public:
    TTableGoods(vcl::TableDataset* table, int archive, const QList<int>* numbers)
        : table_(table), archive_(archive), numbers_(numbers) {}
    std::optional<QString> ValueText(int item, const QString& name) const override {
        if (item < 0 || item >= numbers_->size() || !table_->seek(goodsKey(archive_, numbers_->at(item))))
            return std::nullopt;
        const vcl::Field* field = table_->findField(name);
        if (!field)
            return std::nullopt;
        return field->asString();
    }

  private:
    vcl::TableDataset* table_;
    int archive_;
    const QList<int>* numbers_;
};

// The program's help file for the time of the dialog.
class TGoodsHelpFile {
  public:
    TGoodsHelpFile() {
        if (auto* app = QCoreApplication::instance()) {
            saved_ = app->property("HelpFile").toString();
            QString folder = ProgramDir;
            if (!folder.isEmpty() && !folder.endsWith(u'\\'))
                folder += u'\\';
            app->setProperty("HelpFile", folder + u"TALVIR.HLP"_s);
        }
    }
    ~TGoodsHelpFile() {
        if (auto* app = QCoreApplication::instance())
            app->setProperty("HelpFile", saved_);
    }
    TGoodsHelpFile(const TGoodsHelpFile&) = delete;
    TGoodsHelpFile& operator=(const TGoodsHelpFile&) = delete;

  private:
    QString saved_;
};

int runGoodsChoice(TfrmGetGood& dialog, const TGoodsChoiceInfo& info) {
    if (dialog.cbGoodNumber->count() > 0)
        dialog.cbGoodNumber->setCurrentIndex(std::clamp(info.InitialGoods - 1, 0, dialog.cbGoodNumber->count() - 1));
    dialog.ShowDescription();
    const vcl::DialogRecord record{u"frmGetGood"_s, dialog.windowTitle(), QString(), {u"OK"_s, u"Cancel"_s}, QString(), {}};
    const int result = vcl::execDialog(dialog, record);
    if (result != QDialog::Accepted || dialog.cbGoodNumber->currentIndex() < 0)
        return 0;
    return dialog.cbGoodNumber->currentIndex() + 1;
}

}  // namespace

TGoodsChoiceInfo GoodsChoiceInfoOf(const TArcDocument& document) {
    TGoodsChoiceInfo info;
    info.ArchiveNumber = document.ArchNumber() ? document.ArchNumber()->GetAsInteger() : 0;
    info.Place = document.PlaceValue() ? document.PlaceValue()->GetAsInteger() : 0;
    info.InitialGoods = std::max(1, document.CurrentItemIndex());
    info.NumberField = GoodsNumberFieldName(document.Kind());
    info.CodeField = GoodsCodeFieldName(document.Kind());
    info.DescField = GoodsDescFieldName(document.Kind());
    return info;
}

TfrmGetGood::TfrmGetGood(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmGetGood"_s);
    setWindowTitle(u"Выбор товара"_s);
    ApplyAppFont(this);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cbGoodNumber = new QComboBox(this);
    cbGoodNumber->setObjectName(u"cbGoodNumber"_s);
    cbGoodNumber->installEventFilter(this);
    top->addWidget(cbGoodNumber, 1);
    lblSearch = new QLabel(this);
    lblSearch->setObjectName(u"lblSearch"_s);
    lblSearch->hide();
    top->addWidget(lblSearch);
    layout->addLayout(top);
    memGood = new QPlainTextEdit(this);
    memGood->setObjectName(u"memGood"_s);
    memGood->setReadOnly(true);
    layout->addWidget(memGood, 1);
    const TChoiceButtons buttons = AddChoiceButtons(this, layout);
    OKBtn = buttons.OKBtn;
    CancelBtn = buttons.CancelBtn;
    HelpBtn = buttons.HelpBtn;
    QObject::connect(HelpBtn, &QPushButton::clicked, this, [this] { RecordHelpRequest(HelpContext); });
    QObject::connect(cbGoodNumber, &QComboBox::activated, this, [this] {
        typed_.clear();
        showTyped();
        ShowDescription();
    });
    cbGoodNumber->setFocus();
}

TfrmGetGood::~TfrmGetGood() = default;

void TfrmGetGood::ArrangeButtons() {
    if (HelpContext != 0) {
        HelpBtn->show();
        return;
    }
    // OK moves to Cancel's place and Cancel to Help's.
    HelpBtn->hide();
}

void TfrmGetGood::ShowDescription() {
    const int line = cbGoodNumber->currentIndex();
    if (Preview) {
        Preview(memGood, line >= 0 && line < Numbers.size() ? Numbers.at(line) : line + 1);
        return;
    }
    memGood->clear();
    if (DescField.isEmpty())
        return;
    const QStringList lines = GoodsDescriptionLines(Descriptions, line, DescField);
    memGood->setPlainText(lines.join(u'\n'));
    memGood->setVerticalScrollBarPolicy(lines.size() > 7 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TfrmGetGood::showTyped() {
    if (typed_.isEmpty()) {
        lblSearch->clear();
        lblSearch->hide();
        return;
    }
    lblSearch->setText((typed_ + u' ').rightJustified(5, u' '));
    lblSearch->show();
}

bool TfrmGetGood::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbGoodNumber && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (cbGoodNumber->view() && cbGoodNumber->view()->isVisible())
                cbGoodNumber->hidePopup();
            else
                OKBtn->click();
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && text.at(0).isDigit()) {
            const QString next = typed_ + text;
            const int n = next.toInt();
            if (n >= 1 && n <= cbGoodNumber->count()) {
                typed_ = next;
                showTyped();
                if (cbGoodNumber->currentIndex() != n - 1) {
                    cbGoodNumber->setCurrentIndex(n - 1);
                    ShowDescription();
                }
                return true;
            }
            return QDialog::eventFilter(watched, event);
        }
        if (key->key() == Qt::Key_Backspace) {
            if (typed_.size() >= 2) {
                typed_.chop(1);
                showTyped();
                cbGoodNumber->setCurrentIndex(typed_.toInt() - 1);
                ShowDescription();
                return true;
            }
            typed_.clear();
            showTyped();
        }
    }
    return QDialog::eventFilter(watched, event);
}

int ChooseGoodsItem(TArcDocument* document, const TGoodsChoiceInfo& info, int helpContext,
                    const TGoodsPreview& preview) {
    const TGoodsHelpFile help;
    TfrmGetGood dialog(QApplication::activeWindow());
    dialog.HelpContext = helpContext;
    dialog.ArrangeButtons();
    dialog.Preview = preview;
    dialog.DescField = info.DescField;
    if (!document)
        return 0;
    TDocumentGoods goods(document);
    dialog.Descriptions = &goods;
    const int before = document->CurrentItemIndex();
    for (int i = 1; i <= document->ItemCount(); ++i) {
        document->SetCurrentItem(i);
        const std::optional<QString> code = goods.ValueText(i - 1, info.CodeField);
        dialog.cbGoodNumber->addItem(goodsLine(QString::number(i), code.value_or(QString())));
        dialog.Numbers << i;
    }
    const int answer = runGoodsChoice(dialog, info);
    if (answer == 0 && before >= 1 && before <= document->ItemCount())
        document->SetCurrentItem(before);
    return answer;
}

int ChooseGoodsItem(vcl::TableDataset* table, const TGoodsChoiceInfo& info, int helpContext,
                    const TGoodsPreview& preview) {
    const TGoodsHelpFile help;
    TfrmGetGood dialog(QApplication::activeWindow());
    dialog.HelpContext = helpContext;
    dialog.ArrangeButtons();
    dialog.Preview = preview;
    dialog.DescField = info.DescField;
    if (!table || !table->active())
        return 0;
    TTableGoods goods(table, info.ArchiveNumber, &dialog.Numbers);
    dialog.Descriptions = &goods;
    for (int i = 1; table->seek(goodsKey(info.ArchiveNumber, i)); ++i) {
        const vcl::Field* number = table->findField(info.NumberField);
        const vcl::Field* code = table->findField(info.CodeField);
        const QString numberText = number ? number->asString() : QString::number(i);
        dialog.cbGoodNumber->addItem(goodsLine(numberText, code ? code->asString() : QString()));
        dialog.Numbers << i;
    }
    return runGoodsChoice(dialog, info);
}
