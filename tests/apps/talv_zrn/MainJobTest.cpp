// The main job as a declarant does it, through the real program on the demo work folder that make-demo
// builds (the folder `make run` starts on): the program starts with no box but its own questions, a cargo
// declaration is made from the main menu in the regime ИМ 40, its boxes are filled by typing into them and
// through their pickers, on the pages a user opens, it is saved into the archive ("Записать документ в
// архив?" answered Yes) and the window is closed; every box filled is in the archive tables. Reopened, it
// is printed through the print library beside the program: "Печать" shows its preview, and printed at
// once into a PDF file every box's value stands inside the box's frame.
#include "CopyPrograms.h"
#include "apps/treport/DeclarationSheets.h"
#include "WindowCommands.h"
#include "archive/ArchView.h"
#include "archive/ArchivGrid.h"
#include "core/data/LTable.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "exchange/choice/frmGetCvDocument.h"
#include "exchange/ecopy/CnvView.h"
#include "model/boxes/Box47Table.h"
#include "model/declaration/AdditionList.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"
#include "model/tree/Value.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/DrawGrid.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/WorkArea.h"
#include "support/FormScript.h"
#include "support/MadeDemoFolder.h"
#include "support/PdfText.h"
#include "support/RealProgram.h"
#include "ui/accompanying/frmSfView.h"
#include "ui/books/Sprav.h"
#include "ui/declaration/BoxFrame.h"
#include "ui/declaration/FormDclView.h"
#include "ui/declaration/GoodDescr.h"
#include "ui/dialogs/frmChoiceLinkedDocs.h"
#include "ui/docwindow/DocManager.h"
#include "ui/shell/SetupMenu.h"
#include "ui/shell/ShellHooks.h"
#include "ui/tariff/FastFind.h"
#include "ui/valuedocs/DtsView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPdfDocument>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QScreen>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <span>

namespace {

const QString kMainJobExitQuestion =
    QStringLiteral("Вы действительно хотите закончить\r  работу с программой ?");

// A demo work folder made by make-demo with the tools of this build, which is the program folder and
// the work folder at once, with a user config folder of its own.
class DemoFolder {
  public:
    DemoFolder() : savedConfig_(qgetenv("XDG_CONFIG_HOME")) {
        QDir(root_.path()).mkpath(QStringLiteral("config"));
        qputenv("XDG_CONFIG_HOME", root_.filePath(QStringLiteral("config")).toUtf8());
        const std::string error = testsupport::layDemoFolder(path());
        made_ = error.empty();
        EXPECT_TRUE(made_) << error;
    }
    ~DemoFolder() { qputenv("XDG_CONFIG_HOME", savedConfig_); }
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

    bool Made() const { return made_; }
    QString path(const QString& name = QString()) const {
        return root_.filePath(QStringLiteral("demo/") + name);
    }
    int run(const std::function<void(TMainFormTalvir&)>& whenShown) const {
        return testsupport::RunRealProgram(path(), path(), whenShown);
    }

  private:
    QTemporaryDir root_;
    QByteArray savedConfig_;
    bool made_ = false;
};

// The window of the class once it is on screen (waiting for it a while); nullptr when none came.
template <class Window>
Window* shownWindow() {
    for (int waited = 0; waited < 10000; waited += 50) {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
                return window;
        QTest::qWait(50);
    }
    return nullptr;
}

// The cargo declaration window once it is on screen; nullptr when none came.
TFormDclView* declarationWindow() {
    return shownWindow<TFormDclView>();
}

QTreeWidgetItem* findItem(QTreeWidgetItem* from, const QString& text) {
    if (from->text(0).trimmed() == text)
        return from;
    for (int i = 0; i < from->childCount(); ++i)
        if (QTreeWidgetItem* found = findItem(from->child(i), text))
            return found;
    return nullptr;
}

// An item of a window's menu as the user sees it, by the captions on the way to it.
QAction* menuItem(QWidget& window, const QStringList& path) {
    QMenuBar* bar = nullptr;
    for (QMenuBar* b : window.findChildren<QMenuBar*>())
        if (b->isVisible())
            bar = b;
    if (!bar)
        return nullptr;
    QList<QAction*> items = bar->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (QAction* a : items)
            if (a->isVisible() && a->text().remove(u'&') == caption)
                found = a;
        if (!found)
            return nullptr;
        items = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

// A menu item chosen, as a user chooses it.
void choose(QWidget& window, const QStringList& path) {
    QAction* item = menuItem(window, path);
    ASSERT_NE(item, nullptr) << path.join(u" → ").toStdString();
    ASSERT_TRUE(item->isEnabled()) << path.join(u" → ").toStdString();
    item->trigger();
}

// The regime dialog: the group opened, the leaf chosen, OK.
std::function<void(QDialog&)> chooseRegime(const QString& group, const QString& leaf) {
    return [group, leaf](QDialog& d) {
        auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("Outtema"));
        ASSERT_NE(tree, nullptr);
        ASSERT_GT(tree->topLevelItemCount(), 0);
        QTreeWidgetItem* node = findItem(tree->topLevelItem(0), group);
        ASSERT_NE(node, nullptr) << group.toStdString();
        node->setExpanded(true);
        QTreeWidgetItem* chosen = findItem(node, leaf);
        ASSERT_NE(chosen, nullptr) << leaf.toStdString();
        tree->setCurrentItem(chosen);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKBitBtn")), Qt::LeftButton);
    };
}

// The offscreen platform gives the activation back to no window when a modal one closes; a window
// manager gives it to the window under it, as this does.
void activate(TDocShowForm& form) {
    if (!form.window()->isActiveWindow()) {
        form.window()->activateWindow();
        QApplication::setActiveWindow(form.window());
    }
}

// Text typed key by key; a letter QTest has no key code for (Cyrillic) comes as the text of a key press,
// as a keyboard layout gives it.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A box as a user fills it: a click on it opens its editor (the memo editor for a memo box), the text is
// typed, Enter takes it (Tab leaves a memo, where Enter starts a new line).
void typeInto(TDocShowForm& form, const QString& field, const QString& text) {
    auto* box = form.findChild<QWidget*>(QStringLiteral("dbe") + field);
    ASSERT_NE(box, nullptr) << field.toStdString();
    const bool memo = qobject_cast<TExtMemo*>(box) != nullptr;
    activate(form);
    QTest::mouseClick(box, Qt::LeftButton);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr) << field.toStdString();
    ASSERT_EQ(editor, memo ? static_cast<QWidget*>(form.FMemoEditor) : static_cast<QWidget*>(form.FEditor))
        << field.toStdString();
    typeText(editor, text);
    QTest::keyClick(editor, memo ? Qt::Key_Tab : Qt::Key_Return);
}

// Box 31 as a user fills it: the first key typed into the box opens the goods description window with
// that key's letter in the customs name, the rest is typed there and OK takes it.
void describeGoods(TDocShowForm& form, form_script::FormScript& user, const QString& text) {
    user.act([text](QDialog& d) {
        auto* description = qobject_cast<TfrmGoodDescr*>(&d);
        ASSERT_NE(description, nullptr) << d.windowTitle().toStdString();
        EXPECT_EQ(description->ediFace->toPlainText(), text.left(1));
        EXPECT_EQ(description->BitBtn2->text(), QStringLiteral("Отмена"));
        typeText(description->ediFace, text.mid(1));
        QTest::mouseClick(description->BitBtn1, Qt::LeftButton);
    });
    auto* box = form.findChild<QWidget*>(QStringLiteral("dbeFV31DESC"));
    ASSERT_NE(box, nullptr);
    activate(form);
    QTest::mouseClick(box, Qt::LeftButton);
    typeText(QApplication::focusWidget(), text.left(1));
}

// A page of the declaration window opened by a click on its tab, as a user opens it.
void openPage(TDocShowForm& form, const QString& title) {
    auto* tabs = form.findChild<QTabBar*>(QStringLiteral("tabPages"));
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == title) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            ASSERT_EQ(tabs->currentIndex(), i);
            return;
        }
    ADD_FAILURE() << "no page " << title.toStdString();
}

// The currency book "Выбор валюты" as a user chooses in it: searched by code, the found row chosen.
std::function<void(QDialog&)> chooseCurrency(const QString& code) {
    return [code](QDialog& d) {
        auto* byCode = d.findChild<QRadioButton*>(QStringLiteral("Select2"));
        auto* find = d.findChild<QLineEdit*>(QStringLiteral("FindRecord"));
        auto* choose = d.findChild<QPushButton*>(QStringLiteral("btnOk"));
        ASSERT_TRUE(byCode && find && choose);
        QTest::mouseClick(byCode, Qt::LeftButton);
        QTest::keyClicks(find, code);
        QTest::mouseClick(choose, Qt::LeftButton);
    };
}

// A reference book as a user chooses in it: the beginning of the row's text typed into the find box,
// which moves to the first row whose current column begins with it, then "Выбрать" on its bar.
std::function<void(QDialog&)> chooseInBook(const QString& typed) {
    return [typed](QDialog& d) {
        auto* book = qobject_cast<TfrmSprav*>(&d);
        ASSERT_NE(book, nullptr) << d.windowTitle().toStdString();
        typeText(book->edtFind, typed);
        QTest::mouseClick(book->tbChoice->widgetForAction(book->acChoice), Qt::LeftButton);
    };
}

// The classifier search window: the code typed into its search box, then "Выбор".
std::function<void(QDialog&)> chooseInClassifier(const QString& code) {
    return [code](QDialog& d) {
        auto* search = qobject_cast<TfrmFastFind*>(&d);
        ASSERT_NE(search, nullptr) << d.windowTitle().toStdString();
        // Within the screen, a screen of rows, the code column as wide as a code.
        EXPECT_TRUE(search->screen()->availableGeometry().contains(search->frameGeometry()));
        EXPECT_GT(search->grdFinder->VisibleRowCount(), 8);
        const int codeColumn = search->grdFinder->Columns().IndexOf(QStringLiteral("KOD")) + 1;
        ASSERT_GT(codeColumn, 0);
        EXPECT_GE(search->grdFinder->ColWidth(codeColumn),
                  QFontMetrics(search->grdFinder->font()).horizontalAdvance(code) + 4);
        // A code is looked for with "Код" ticked; the search keeps to the longest prefix there is.
        if (!search->chkCode->isChecked())
            QTest::mouseClick(search->chkCode, Qt::LeftButton);
        typeText(search->SearchCB->lineEdit(), code);
        QTest::mouseClick(search->btnGoTo, Qt::LeftButton);
    };
}

// A box's picker button pressed.
void pressPicker(TDocShowForm& form, const QString& button) {
    auto* picker = form.findChild<QWidget*>(button);
    ASSERT_NE(picker, nullptr) << button.toStdString();
    QTest::mouseClick(picker, Qt::LeftButton);
}

using testsupport::pressCommand;

// What a box shows the user.
QString shownText(TDocShowForm& form, const QString& field) {
    auto* box = form.findChild<TExtLabelVar*>(QStringLiteral("dbe") + field);
    return box ? box->TextValue().trimmed() : QStringLiteral("<none>");
}

// The lines a memo box shows, joined by line breaks.
QString memoText(TDocShowForm& form, const QString& field) {
    auto* memo = form.findChild<TExtMemo*>(QStringLiteral("dbe") + field);
    return memo ? memo->Lines().join(u'\n').trimmed() : QStringLiteral("<none>");
}

QString valueText(TDocShowForm& form, const QString& field) {
    TArcDocument* doc = form.CurrentDocument();
    auto* value = doc ? dynamic_cast<TValue*>(doc->FindValue(field, 3)) : nullptr;
    return value ? value->GetText().trimmed() : QStringLiteral("<none>");
}

// The records of an archive table, their fields' trimmed texts by name.
QList<QHash<QString, QString>> archivedRecords(const QString& table) {
    TLTable t;
    t.OpenMode = 0;
    t.SetNormalName(table);
    QList<QHash<QString, QString>> records;
    QString message;
    if (t.TryOpen(message) != 1) {
        ADD_FAILURE() << table.toStdString() << ": " << message.toStdString();
        return records;
    }
    for (t.GoTop(); !t.Eof(); t.Skip(1)) {
        QHash<QString, QString> fields;
        for (int i = 1; i <= t.FieldCount(); ++i)
            fields.insert(t.FieldName(i).trimmed().toUpper(), t.GetTrimText(t.FieldName(i)).trimmed());
        records << fields;
    }
    t.Close();
    return records;
}

// The customs value split over the goods ("&Сохранить" in its dialog takes it), then box 47 of every
// goods item, from the window's menu "Графа".
// Computed again, the payment methods already in box 47 are kept ("Сохранить способы платежа?").
void computeAll(TFormDclView& form, form_script::FormScript& user, bool again = false) {
    user.act([](QDialog& d) {
        auto* save = d.findChild<QPushButton*>(QStringLiteral("bnClose"));
        ASSERT_NE(save, nullptr) << d.windowTitle().toStdString();
        QTest::mouseClick(save, Qt::LeftButton);
    });
    choose(form, {QStringLiteral("Графа"), QStringLiteral("Расчет таможенной стоимости")});
    if (again)
        user.press(QStringLiteral("Да"));
    choose(form, {QStringLiteral("Графа"), QStringLiteral("Расчет 47 графы"), QStringLiteral("Все товары")});
}

// Boxes 12, 45 and the box 47 total of the goods item shown, as shown.
std::string computedBoxes(TFormDclView& form) {
    return QStringList{shownText(form, QStringLiteral("FV12")), shownText(form, QStringLiteral("FV45")),
                       shownText(form, QStringLiteral("FV47T_RUB"))}
        .join(u' ')
        .toStdString();
}

// The rows of box 47 of the goods item shown, as its grid shows them: payment kind, base, rate, sum and
// way of payment; one text, the rows parted by "; ".
std::string box47Rows(TFormDclView& form) {
    QStringList rows;
    TAdditionList* item = form.CurrentGoods();
    if (!item) {
        ADD_FAILURE() << "no goods item shown";
        return {};
    }
    TGr47Table* table = item->Box47();
    for (int n = 1; n <= table->RowCount(); ++n) {
        TGr47Row* row = table->RowAt(n);
        rows << QStringList{row->GetCellText(1), row->GetCellText(3), row->GetCellText(5),
                            row->GetCellText(7), row->Line()->Way()->GetText().trimmed()}
                    .join(u' ');
    }
    return rows.join(u"; ").toStdString();
}

// A goods item chosen in the goods combo box, as a user chooses it.
void openGoods(TFormDclView& form, int number) {
    auto* combo = form.findChild<QComboBox*>(QStringLiteral("dbeFV32"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(number - 1);
    ASSERT_EQ(form.CurrentDocument()->CurrentItemIndex(), number);
}

// The boxes filled, as shown and as stored: typed ones with what was typed, the others (typed empty)
// picked from the books below. Every field is wide enough for what its box shows, so it keeps it whole.
struct Box {
    const char* field;
    const char* typed;
    const char* shown;
    std::string kept() const { return shown; }
};
// The captions a window's box frames draw over its shown controls that are a field's raw name (Latin
// capitals, digits and "_" alone), as "control: caption".
QStringList rawCaptions(QWidget& window) {
    static const QRegularExpression raw(QStringLiteral("^[A-Z][A-Z0-9_ ]*$"));
    QStringList found;
    // Every page counts, shown or not: a control is on screen when its page is.
    auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("OvcNotebook"));
    const auto onItsPage = [pages, &window](QWidget* control) {
        if (pages)
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isAncestorOf(control))
                    return control->isVisibleTo(pages->widget(i));
        return control->isVisibleTo(&window);
    };
    for (TBoxFrame* frame : window.findChildren<TBoxFrame*>())
        for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QString caption = TBoxFrame::CaptionOf(control).trimmed();
            if (!control->objectName().startsWith(u"dbe") || !onItsPage(control) || caption.isEmpty())
                continue;
            if (raw.match(caption).hasMatch())
                found << control->objectName() + QStringLiteral(": ") + caption;
        }
    found.sort();
    return found;
}

// The boxes whose archive field in the table is narrower than the text the box shows, as "field: width <
// length".
QStringList tooNarrow(const QString& table, std::span<const Box> boxes) {
    TLTable t;
    t.OpenMode = 0;
    t.SetNormalName(table);
    QString message;
    if (t.TryOpen(message) != 1)
        return {table + QStringLiteral(": ") + message};
    QStringList narrow;
    for (const Box& b : boxes) {
        const QString field = QString::fromUtf8(b.field);
        const int width = t.FieldWidth(field), length = int(QString::fromUtf8(b.shown).size());
        if (width < length)
            narrow << QStringLiteral("%1: %2 < %3").arg(field).arg(width).arg(length);
    }
    t.Close();
    return narrow;
}

const Box kHeader[] = {{"FV8C", "", "Общество с ограниченной ответственностью \"Восток-Импорт\""},
                       {"FV8L", "", "7701234560"},
                       {"FV2C", "", "Hanse Handelsgesellschaft mbH"},
                       {"FV14C", "", "Общество с ограниченной ответственностью \"Брокер-Сервис\""},
                       {"FV14M", "", "7711223342"},
                       {"FV15A", "", "276"},
                       {"FV15", "", "Германия"},
                       {"FV17A", "", "643"},
                       {"FV17", "", "Российская Федерация"},
                       {"FV11", "276", "276"},
                       {"FV22B", "12500.50", "12500.50"},
                       {"FV22A", "", "840"},
                       // The rate of box 22's currency on the rate date: the demo's US dollar.
                       {"FV23", "", "74.3200"}};
const Box kGoods[] = {{"FV33", "", "950300210"},
                      {"FV34", "", "156"},
                      {"FV35", "1250.5", "1250.500"},
                      {"FV38", "1200", "1200.000"},
                      {"FV42", "12500.50", "12500.50"}};
const Box kSecondGoods[] = {{"FV33", "", "950300410"},
                            {"FV34", "", "156"},
                            {"FV35", "300.2", "300.200"},
                            {"FV38", "280", "280.000"},
                            {"FV42", "2000", "2000.00"}};

// A cargo declaration in the regime ИМ 40 made from the main menu and filled as a user fills it: boxes
// 8, 2 and 14 from the organisation books, 15 and 17 from the country book, the typed boxes of kHeader,
// box 22's currency from the currency book, and one goods item: box 31 in the goods description window,
// 33 through the classifier search with its rates confirmed, 34 from the country book, the typed boxes of
// kGoods. The window shows the goods page; nullptr when it did not open.
TFormDclView* makeDeclaration(TMainFormTalvir& main, form_script::FormScript& user) {
    user.act(chooseRegime(QStringLiteral("ИМПОРТ"), QStringLiteral("Выпуск для внутреннего потребления")));
    QAction* create =
        menuItem(main, {QStringLiteral("Документ"), QStringLiteral("ГТД"), QStringLiteral("Новая")});
    if (!create) {
        ADD_FAILURE() << "no Документ → ГТД → Новая";
        return nullptr;
    }
    create->trigger();
    TFormDclView* form = declarationWindow();
    if (!form) {
        ADD_FAILURE() << "no declaration window";
        return nullptr;
    }
    EXPECT_EQ(valueText(*form, QStringLiteral("FV1A")), QStringLiteral("ИМ"));
    EXPECT_EQ(valueText(*form, QStringLiteral("FV1B")), QStringLiteral("40"));
    // Boxes 8, 2 and 14 from the organisation books: the importer from the domestic book, its foreign
    // partner from the partners the book lists for it, the declarant from the base of declarants.
    user.act(chooseInBook(QStringLiteral("ООО \"ВОСТОК")));
    pressPicker(*form, QStringLiteral("abtnGR08"));
    user.act(chooseInBook(QStringLiteral("Hanse")));
    pressPicker(*form, QStringLiteral("abtnGR02"));
    user.press(QStringLiteral("База декларантов (организаций)"))
        .act(chooseInBook(QStringLiteral("ООО \"БРОКЕР")));
    pressPicker(*form, QStringLiteral("abtnGR14"));
    // Boxes 15 and 17: the countries of dispatch and destination from the country book.
    user.act(chooseInBook(QStringLiteral("Герм")));
    pressPicker(*form, QStringLiteral("abtnFV15A"));
    user.act(chooseInBook(QStringLiteral("Росс")));
    pressPicker(*form, QStringLiteral("abtnFV17A"));
    for (const Box& b : kHeader)
        if (*b.typed)
            typeInto(*form, QString::fromUtf8(b.field), QString::fromUtf8(b.typed));
    // Box 22's currency is chosen from the currency book.
    user.act(chooseCurrency(QStringLiteral("840")));
    pressPicker(*form, QStringLiteral("abtnCountry22"));
    openPage(*form, QStringLiteral("Товар (гр 31-49)"));
    describeGoods(*form, user, QStringLiteral("Куклы пластмассовые"));
    // Box 33 through the classifier search, box 34 from the country book.
    // The code brings the choice of its rates, which the user confirms.
    user.act(chooseInClassifier(QStringLiteral("950300210"))).press(QStringLiteral("OK"));
    pressPicker(*form, QStringLiteral("abtnTNVED"));
    user.act(chooseInBook(QStringLiteral("Кит")));
    pressPicker(*form, QStringLiteral("abtnFV34"));
    for (const Box& b : kGoods)
        if (*b.typed)
            typeInto(*form, QString::fromUtf8(b.field), QString::fromUtf8(b.typed));
    return form;
}

TEST(MainJob, TheDemoFolderStartsWithNoBoxButTheExitQuestion) {
    DemoFolder demo;
    ASSERT_TRUE(demo.Made());
    form_script::FormScript user;
    // The first start checks every structure against the catalogue and makes the archive and work
    // tables; the work tables' check follows.
    user.letRun().press(QStringLiteral("Да"));
    const int code = demo.run([&](TMainFormTalvir& main) {
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    ASSERT_FALSE(user.asked().empty());
    EXPECT_EQ(user.asked().back().text, kMainJobExitQuestion);
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_TRUE(QFile::exists(demo.path(QStringLiteral("ARCHIV/ARCHIV.DBF"))));
    EXPECT_TRUE(QFile::exists(demo.path(QStringLiteral("USEROSN.DBF"))));
    // Every country of the country book has its Russian name.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    QStringList latin;
    for (const auto& country : archivedRecords(demo.path(QStringLiteral("DBF/OKSMT.DBF"))))
        if (!cyrillic.match(country.value(QStringLiteral("NAME"))).hasMatch())
            latin << country.value(QStringLiteral("NAME"));
    EXPECT_EQ(latin.join(u", ").toStdString(), "");
}

TEST(MainJob, ACargoDeclarationIsMadeFilledAndSavedIntoTheArchive) {
    DemoFolder demo;
    ASSERT_TRUE(demo.Made());
    form_script::FormScript user;
    user.letRun();
    QHash<QString, QString> shown, shownSecond;
    QStringList captions;
    std::string firstComputed, secondComputed, firstRows, secondRows, firstRowsAfter, firstTotalAfter;
    const int code = demo.run([&](TMainFormTalvir& main) {
        TFormDclView* form = makeDeclaration(main, user);
        ASSERT_NE(form, nullptr);
        for (const auto& boxes : {std::span<const Box>(kHeader), std::span<const Box>(kGoods)})
            for (const Box& b : boxes)
                shown.insert(QString::fromUtf8(b.field), shownText(*form, QString::fromUtf8(b.field)));
        shown.insert(QStringLiteral("FV31DESC"), memoText(*form, QStringLiteral("FV31DESC")));
        captions = rawCaptions(*form);
        // Computed for the one item: the customs value split, then box 47.
        computeAll(*form, user);
        firstComputed = computedBoxes(*form);
        firstRows = box47Rows(*form);
        // "Записать документ в архив?": Yes gives it its archive number.
        user.press(QStringLiteral("Да"));
        pressCommand(*form, 5);
        // A second goods item after all, box 44 of the first not copied into it, filled as the first.
        user.press(QStringLiteral("Нет"));
        choose(*form, {QStringLiteral("Товар"), QStringLiteral("Вставить"), QStringLiteral("После всех")});
        ASSERT_EQ(form->CurrentDocument()->CurrentItemIndex(), 2);
        // The new item takes the country of origin of the one before, nothing else of it.
        for (const Box& b : kSecondGoods) {
            if (std::string(b.field) != "FV34") {
                EXPECT_TRUE(shownText(*form, QString::fromUtf8(b.field)).isEmpty())
                    << "new item's " << b.field;
            }
        }
        describeGoods(*form, user, QStringLiteral("Игрушки мягкие набивные"));
        user.act(chooseInClassifier(QStringLiteral("950300410"))).press(QStringLiteral("OK"));
        pressPicker(*form, QStringLiteral("abtnTNVED"));
        user.act(chooseInBook(QStringLiteral("Кит")));
        pressPicker(*form, QStringLiteral("abtnFV34"));
        for (const Box& b : kSecondGoods)
            if (*b.typed)
                typeInto(*form, QString::fromUtf8(b.field), QString::fromUtf8(b.typed));
        for (const Box& b : kSecondGoods)
            shownSecond.insert(QString::fromUtf8(b.field), shownText(*form, QString::fromUtf8(b.field)));
        // Computed again over both items, saved under its number, closed, and the program left.
        computeAll(*form, user, true);
        secondComputed = computedBoxes(*form);
        secondRows = box47Rows(*form);
        openGoods(*form, 1);
        firstRowsAfter = box47Rows(*form);
        firstTotalAfter = shownText(*form, QStringLiteral("FV47T_RUB")).toStdString();
        pressCommand(*form, 5);
        pressCommand(*form, 4);
        user.press(QStringLiteral("Да"));
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(user.pending(), 0u);
    for (const auto& boxes : {std::span<const Box>(kHeader), std::span<const Box>(kGoods)})
        for (const Box& b : boxes)
            EXPECT_EQ(shown.value(QString::fromUtf8(b.field)).toStdString(), b.shown) << "shown " << b.field;
    EXPECT_EQ(shown.value(QStringLiteral("FV31DESC")), QStringLiteral("Куклы пластмассовые"));
    // Every box's caption comes from the field list's words, none is a field's name.
    EXPECT_EQ(captions.join(u", ").toStdString(), "");
    for (const Box& b : kSecondGoods)
        EXPECT_EQ(shownSecond.value(QString::fromUtf8(b.field)).toStdString(), b.shown)
            << "shown " << b.field;

    // Worked by hand from the demo's rates, every row paid "БН": the dollar at 74.32, so the customs value
    // 12500.50 × 74.32 = 929037.16. On it the customs clearance fee 10 at 0.18 % (1672.2669, 1672.27), the
    // import duty 20 at 5 % (46451.858, 46451.86) and the contract registration fee 57 at 0.1 % (929.037,
    // 929.04). VAT 32 at 20 % of the customs value with the duty: 929037.16 + 46451.86 = 975489.02, and
    // 975489.02 × 0.2 = 195097.804, 195097.80. Box 47's total 1672.27 + 46451.86 + 195097.80 + 929.04 =
    // 244150.97.
    EXPECT_EQ(firstComputed, "929037.16 929037.16 244150.97");
    EXPECT_EQ(firstRows, "10 929037.16 0.18 1672.27 БН; 20 929037.16 5 46451.86 БН; "
                         "32 975489.02 20 195097.80 БН; 57 929037.16 0.1 929.04 БН");
    // With the second item (2000.00 × 74.32 = 148640.00) box 22 is the invoice total 14500.50 and box 12
    // 1077677.16. The second item: duty 148640.00 × 0.05 = 7432.00, VAT (148640.00 + 7432.00) × 0.2 =
    // 31214.40, total 38646.40. The fees of the first follow the total: 1077677.16 × 0.0018 = 1939.8189,
    // 1939.82, and × 0.001 = 1077.677, 1077.68; its duty and VAT stay, its total 1939.82 + 46451.86 +
    // 195097.80 + 1077.68 = 244567.16.
    EXPECT_EQ(secondComputed, "1077677.16 148640.00 38646.40");
    EXPECT_EQ(secondRows, "20 148640.00 5 7432.00 БН; 32 156072.00 20 31214.40 БН");
    EXPECT_EQ(firstRowsAfter, "10 1077677.16 0.18 1939.82 БН; 20 929037.16 5 46451.86 БН; "
                              "32 975489.02 20 195097.80 БН; 57 1077677.16 0.1 1077.68 БН");
    EXPECT_EQ(firstTotalAfter, "244567.16");

    // Each box's archive field holds what the box shows.
    EXPECT_EQ(tooNarrow(demo.path(QStringLiteral("ARCHIV/ARCHIV.DBF")), kHeader), QStringList());
    for (const auto& boxes : {std::span<const Box>(kGoods), std::span<const Box>(kSecondGoods)})
        EXPECT_EQ(tooNarrow(demo.path(QStringLiteral("ARCHIV/ARCH_TOV.DBF")), boxes), QStringList());
    const QList<QHash<QString, QString>> records =
        archivedRecords(demo.path(QStringLiteral("ARCHIV/ARCHIV.DBF")));
    ASSERT_EQ(records.size(), 1);
    const QHash<QString, QString>& record = records.front();
    EXPECT_EQ(record.value(QStringLiteral("FV1A")), QStringLiteral("ИМ"));
    EXPECT_EQ(record.value(QStringLiteral("FV1B")), QStringLiteral("40"));
    for (const Box& b : kHeader)
        EXPECT_EQ(record.value(QString::fromUtf8(b.field)).toStdString(),
                  std::string(b.field) == "FV22B" ? "14500.50" : b.kept())
            << b.field;
    EXPECT_EQ(record.value(QStringLiteral("FV12")), QStringLiteral("1077677.16"));
    // The declaration's box 47 total, both items': 244567.16 + 38646.40.
    EXPECT_EQ(record.value(QStringLiteral("FV47_RUB")), QStringLiteral("283213.56"));
    EXPECT_EQ(record.value(QStringLiteral("FV5")), QStringLiteral("2")) << "box 5, the number of goods items";
    const QList<QHash<QString, QString>> items =
        archivedRecords(demo.path(QStringLiteral("ARCHIV/ARCH_TOV.DBF")));
    ASSERT_EQ(items.size(), 2);
    for (const auto& [item, boxes, description] :
         {std::tuple{items[0], std::span<const Box>(kGoods), "Куклы пластмассовые"},
          std::tuple{items[1], std::span<const Box>(kSecondGoods), "Игрушки мягкие набивные"}}) {
        EXPECT_EQ(item.value(QStringLiteral("FKOD_ARC")), record.value(QStringLiteral("FKOD_ARC")));
        for (const Box& b : boxes)
            EXPECT_EQ(item.value(QString::fromUtf8(b.field)).toStdString(), b.kept()) << b.field;
        EXPECT_EQ(item.value(QStringLiteral("FV31DESC")), QString::fromUtf8(description));
    }
    // Box 47's rows under their goods items.
    QStringList stored;
    for (const auto& row : archivedRecords(demo.path(QStringLiteral("ARCHIV/ARCH_G47.DBF"))))
        stored << row.value(QStringLiteral("N_TOV")) + u' ' + row.value(QStringLiteral("FV47A_")) + u' ' +
                      row.value(QStringLiteral("FV47D_"));
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"001 10 1939.82", "001 20 46451.86", "001 32 195097.80", "001 57 1077.68",
                                   "002 20 7432.00", "002 32 31214.40"}));

    // After a restart "Документ → ГТД → Из архива" chooses it in the archive browser, and the declaration
    // window shows every box as it was saved.
    QHash<QString, QString> reopened, reopenedSecond;
    std::string reopenedRows, reopenedSecondRows;
    QString reopenedTitle;
    QStringList copyLines;
    bool copyShown = false;
    QDir().mkpath(demo.path(QStringLiteral("ECOPY")));
    // The print library beside the program, printing at once into a PDF file of the test's folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALV_TREPORT), demo.path(QStringLiteral("libtreport.so"))));
    const QString printedPdf = demo.path(QStringLiteral("printed.pdf"));
    win::IniFile(demo.path(QStringLiteral("PRINTER/PRNFDEFS.INI")))
        .writeString(QStringLiteral("Output"), QStringLiteral("File"), StoredPath(printedPdf));
    int previewPages = 0;
    bool printed = false;
    // The start checks the work tables again.
    // It is chosen in the browser's table view: its row's cells read as the grid shows them.
    QStringList tableRows;
    user.letRun().act([&](QDialog& d) {
        auto* browser = qobject_cast<TfrmArchView*>(&d);
        ASSERT_NE(browser, nullptr) << d.windowTitle().toStdString();
        QTest::mouseClick(browser->rbtnTable, Qt::LeftButton);
        TArchivGrid* grid = browser->grdArchiv;
        ASSERT_TRUE(grid->isVisible());
        for (int row = 1; row < grid->RowCount(); ++row) {
            if (!grid->RecordAtRow(row))
                continue;
            QStringList cells;
            for (int col = 1; col < grid->ColCount(); ++col)
                cells << grid->Columns().ColumnInfAt(col - 1)->Caption.simplified() + u'=' +
                             grid->CellText(col, row).trimmed();
            tableRows << cells.join(u'|');
        }
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(1, 1).center());
        QTest::mouseClick(browser->btnSelect, Qt::LeftButton);
    });
    const int again = demo.run([&](TMainFormTalvir& main) {
        choose(main, {QStringLiteral("Документ"), QStringLiteral("ГТД"), QStringLiteral("Из архива")});
        TFormDclView* form = declarationWindow();
        ASSERT_NE(form, nullptr);
        openPage(*form, QStringLiteral("Товар (гр 31-49)"));
        for (const auto& boxes : {std::span<const Box>(kHeader), std::span<const Box>(kGoods)})
            for (const Box& b : boxes)
                reopened.insert(QString::fromUtf8(b.field), shownText(*form, QString::fromUtf8(b.field)));
        reopened.insert(QStringLiteral("FV31DESC"), memoText(*form, QStringLiteral("FV31DESC")));
        reopenedRows = box47Rows(*form);
        openGoods(*form, 2);
        for (const Box& b : kSecondGoods)
            reopenedSecond.insert(QString::fromUtf8(b.field), shownText(*form, QString::fromUtf8(b.field)));
        reopenedSecondRows = box47Rows(*form);
        // "Печать": the print library's preview of the declaration's sheets, which the user closes.
        QTimer previewWatch;
        QObject::connect(&previewWatch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w); preview && preview->isVisible()) {
                    if (auto* pages = preview->findChild<QPrintPreviewWidget*>())
                        previewPages = pages->pageCount();
                    preview->reject();
                }
        });
        previewWatch.start(50);
        pressCommand(*form, 2);
        previewWatch.stop();
        // Printed at once by the library, as the print bridge hands it the archived record.
        const TPrintDocSetup print = main.PrintLibrary.PrintDocSetupEntry();
        ASSERT_NE(print, nullptr);
        const QByteArray job = QStringLiteral("DATAPATH=%1;QUERY='RECNO()==1';").arg(ArchiveFolderPath).toLocal8Bit();
        printed = print(main.PrintLibrary.Window, "000", job.constData(), 66) != 0;
        // Only looked at: nothing changed, so the window closes without asking to save.
        reopenedTitle = form->windowTitle();
        const QPointer<TFormDclView> closed = form;
        pressCommand(*form, 4);
        // Taken from the archive once more for its electronic copy, at once: the closed window is not
        // shown again, the choice opens a window of its own.
        user.act([](QDialog& d) {
            auto* browser = qobject_cast<TfrmArchView*>(&d);
            ASSERT_NE(browser, nullptr) << d.windowTitle().toStdString();
            QTest::mouseClick(browser->btnSelect, Qt::LeftButton);
        });
        choose(main, {QStringLiteral("Документ"), QStringLiteral("ГТД"), QStringLiteral("Из архива")});
        form = declarationWindow();
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form, closed.data());
        // "Электронная копия": the declaration alone, written by the converter into the folder chosen in
        // the list window, stamped, marked converted in the archive, and shown in the viewer.
        user.act([](QDialog& d) {
            auto* kinds = qobject_cast<TfrmGetCvDocument*>(&d);
            ASSERT_NE(kinds, nullptr) << d.windowTitle().toStdString();
            const QSignalBlocker quiet(kinds->ListDocs);
            for (int row = 1; row < kinds->ListDocs->count(); ++row)
                kinds->ListDocs->item(row)->setCheckState(Qt::Unchecked);
            QTest::mouseClick(kinds->btnOk, Qt::LeftButton);
        });
        user.act([&](QDialog& d) {
            auto* list = qobject_cast<TfrmChoiceLinkedDocs*>(&d);
            ASSERT_NE(list, nullptr) << d.windowTitle().toStdString();
            copyLines << list->cListDocs->item(0)->text();
            list->OutputFolder = StoredFolder(demo.path(QStringLiteral("ECOPY")));
            list->done(QDialog::Accepted);
        });
        pressCommand(*form, 6);
        if (TfrmCnvView* viewer = GetCnvView(false)) {
            copyShown = viewer->isVisible();
            viewer->close();
        }
        pressCommand(*form, 4);
        user.press(QStringLiteral("Да"));
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(again, 0);
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    for (const auto& boxes : {std::span<const Box>(kHeader), std::span<const Box>(kGoods)})
        for (const Box& b : boxes)
            EXPECT_EQ(reopened.value(QString::fromUtf8(b.field)).toStdString(),
                      std::string(b.field) == "FV22B" ? "14500.50" : b.kept())
                << "reopened " << b.field;
    EXPECT_EQ(reopened.value(QStringLiteral("FV31DESC")), QStringLiteral("Куклы пластмассовые"));
    for (const Box& b : kSecondGoods)
        EXPECT_EQ(reopenedSecond.value(QString::fromUtf8(b.field)).toStdString(), b.shown)
            << "reopened " << b.field;
    // One row, the declaration's, with the columns of the kind's card.
    EXPECT_EQ(tableRows.join(u'\n').toStdString(),
              "Арх. номер=000001|Дата=|Тип декларации=ИМ 40|Всего товаров=2|"
              "Отечественная сторона=Общество с ограниченной ответственностью \"Восток-Импорт\"|"
              "Иностр. сторона=Hanse Handelsgesellschaft mbH|№ бланка=|Справ. номер=/      /000000|"
              "18. Транспорт=|21. Транспорт=|Общая ТС=1077677.16|Паспорт сделки=|Валюта контракта=840|"
              "Раб. место=0");
    EXPECT_FALSE(reopenedTitle.startsWith(u"(*)")) << reopenedTitle.toStdString();
    EXPECT_EQ(reopenedRows, firstRowsAfter);
    EXPECT_EQ(reopenedSecondRows, secondRows);
    // Two goods items: the main sheet and one additional sheet, in the preview and on paper.
    EXPECT_EQ(previewPages, 2);
    ASSERT_TRUE(printed);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(printedPdf), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 2);
    const struct {
        const char* box;
        QString text;
    } printedBoxes[] = {{"1", QStringLiteral("ИМ 40")},
                        {"2", QStringLiteral("Hanse Handelsgesellschaft mbH")},
                        {"8", QStringLiteral("Общество с ограниченной ответственностью \"Восток-Импорт\"")},
                        {"14", QStringLiteral("Общество с ограниченной ответственностью \"Брокер-Сервис\"")},
                        {"22", QStringLiteral("14500.50")},
                        {"31", QStringLiteral("Куклы пластмассовые")},
                        {"33", QStringLiteral("950300210")},
                        {"45", QStringLiteral("929037.16")},
                        {"47", QStringLiteral("46451.86")}};
    for (const auto& b : printedBoxes) {
        const TSheetBox* frame = nullptr;
        for (const TSheetBox& box : MainSheetLayout().Boxes)
            if (box.Number == QString::fromLatin1(b.box))
                frame = &box;
        ASSERT_NE(frame, nullptr) << b.box;
        const QRectF at = testsupport::PdfTextPlace(pdf, 0, b.text);
        EXPECT_FALSE(at.isEmpty()) << b.box << ": " << b.text.toStdString() << " in "
                                   << pdf.getAllText(0).text().toStdString();
        EXPECT_TRUE(frame->Frame.contains(at)) << b.box << ": " << b.text.toStdString();
    }
    // The second item on the additional sheet.
    EXPECT_TRUE(pdf.getAllText(1).text().contains(QStringLiteral("Игрушки мягкие набивные")));
    const QString number = record.value(QStringLiteral("FKOD_ARC"));
    EXPECT_EQ(copyLines, QStringList{QStringLiteral("ГТД с номером: ") + number});
    EXPECT_TRUE(copyShown);
    // The converter of the demo's APPS wrote the copy: the header of the declaration with its boxes 1,
    // 2, 8 and 22, stamped; its two goods items; the kinds the inspector's program expects beside it, empty.
    EXPECT_FALSE(QFile::exists(demo.path(QStringLiteral("ERROR.TXT"))));
    EXPECT_EQ(testsupport::copyReleases(demo.path(QStringLiteral("ECOPY/DCLHEAD.DBF"))),
              QStringList(1, QStringLiteral("2.00.17.00")));
    const QList<QHash<QString, QString>> head = archivedRecords(demo.path(QStringLiteral("ECOPY/DCLHEAD.DBF")));
    ASSERT_EQ(head.size(), 1);
    EXPECT_EQ(head[0].value(QStringLiteral("G011")), QStringLiteral("ИМ"));
    EXPECT_EQ(head[0].value(QStringLiteral("G012")), QStringLiteral("40"));
    EXPECT_EQ(head[0].value(QStringLiteral("G021")), record.value(QStringLiteral("FV2C")));
    EXPECT_EQ(head[0].value(QStringLiteral("G081")), record.value(QStringLiteral("FV8C")));
    EXPECT_EQ(head[0].value(QStringLiteral("G221")), QStringLiteral("840"));
    EXPECT_EQ(head[0].value(QStringLiteral("G222")), QStringLiteral("14500.50"));
    EXPECT_EQ(head[0].value(QStringLiteral("FCV")).size(), 64);
    QStringList goods;
    for (const auto& item : archivedRecords(demo.path(QStringLiteral("ECOPY/DCLTOVAR.DBF"))))
        goods << item.value(QStringLiteral("G32")) + u' ' + item.value(QStringLiteral("G33"));
    EXPECT_EQ(goods, (QStringList{QStringLiteral("1 950300210"), QStringLiteral("2 950300410")}));
    for (const char* empty : {"DTC1HEAD.DBF", "DTC2HEAD.DBF", "KTCHEAD.DBF", "KARTS.DBF", "OPIS.DBF"}) {
        EXPECT_TRUE(QFile::exists(demo.path(QStringLiteral("ECOPY/") + QLatin1String(empty)))) << empty;
        EXPECT_TRUE(archivedRecords(demo.path(QStringLiteral("ECOPY/") + QLatin1String(empty))).isEmpty()) << empty;
    }
    const QList<QHash<QString, QString>> copied =
        archivedRecords(demo.path(QStringLiteral("ARCHIV/ARCHIV.DBF")));
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied.front().value(QStringLiteral("FSTATUS")).right(2), QStringLiteral("10"))
        << "the converted flag";
}

// A cargo declaration made, reckoned and saved, and the customs value declaration ДТС1 made on its basis
// through "Создать на базе ГТД..." (the document manager's ДТС1 chosen by a double click, the parties
// taken from the boxes the user confirms); its window once it is on screen, nullptr when none came.
TDtsView* valueDeclarationOfANewDeclaration(TMainFormTalvir& main, form_script::FormScript& user) {
    TFormDclView* form = makeDeclaration(main, user);
    if (!form)
        return nullptr;
    computeAll(*form, user);
    user.press(QStringLiteral("Да"));
    pressCommand(*form, 5);
    choose(*form, {QStringLiteral("="), QStringLiteral("Создать на базе ГТД...")});
    TfrmDocMan* manager = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TfrmDocMan*>(w); m && m->isVisible())
            manager = m;
    if (!manager)
        return nullptr;
    const QList<QListWidgetItem*> found = manager->chkDocList->findItems(QStringLiteral("ДТС1"), Qt::MatchExactly);
    if (found.size() != 1)
        return nullptr;
    user.press(QStringLiteral("OK")).press(QStringLiteral("OK"));
    const QRect place = manager->chkDocList->visualItemRect(found.front());
    QTest::mouseClick(manager->chkDocList->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(manager->chkDocList->viewport(), Qt::LeftButton, {}, place.center());
    return shownWindow<TDtsView>();
}

TEST(MainJob, ACustomsValueDeclarationIsMadeOnTheBasisOfTheSavedDeclaration) {
    DemoFolder demo;
    ASSERT_TRUE(demo.Made());
    form_script::FormScript user;
    user.letRun();
    // Taken from the declaration, and box 4 typed: the parties (1, 2(а) and 2(б)) as the header stores
    // them, the invoice value, its rate and the customs value of the goods as box 11 and 12 show them.
    const Box kValueDeclaration[] = {
        {"FS1B", "", "Hanse Handelsgesellschaft mbH"},
        {"FS2AB", "", "Общество с ограниченной ответственностью \"Восток-Импорт\""},
        {"FS2BB", "", "Общество с ограниченной ответственностью \"Брокер-Сервис\""},
        {"FS4", "INV-117", "INV-117"}};
    const Box kValueGoods[] = {{"FS12", "", "929037.16"}};
    QHash<QString, QString> shown;
    const int code = demo.run([&](TMainFormTalvir& main) {
        TDtsView* dts = valueDeclarationOfANewDeclaration(main, user);
        ASSERT_NE(dts, nullptr);
        // Its pages by their tabs, its speed bar one row under the menu.
        auto* tabs = dts->findChild<QTabBar*>(QStringLiteral("tabPages"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_TRUE(tabs->isVisible());
        EXPECT_EQ(tabs->count(), 4);
        auto* speedBar = dts->findChild<QToolBar*>(QStringLiteral("SpeedBar"));
        ASSERT_NE(speedBar, nullptr);
        EXPECT_EQ(speedBar->orientation(), Qt::Horizontal);
        // Its boxes framed as on the form, every caption from the field list or the form's own words.
        EXPECT_FALSE(dts->findChildren<TBoxFrame*>().isEmpty());
        EXPECT_EQ(rawCaptions(*dts), QStringList());
        openPage(*dts, tabs->tabText(2));
        EXPECT_EQ(dts->findChild<QStackedWidget*>(QStringLiteral("OvcNotebook"))->currentIndex(), 2);
        openPage(*dts, tabs->tabText(0));
        for (const Box& b : kValueDeclaration)
            if (*b.typed)
                typeInto(*dts, QString::fromUtf8(b.field), QString::fromUtf8(b.typed));
        for (const auto& boxes : {std::span<const Box>(kValueDeclaration), std::span<const Box>(kValueGoods)})
            for (const Box& b : boxes)
                shown.insert(QString::fromUtf8(b.field), shownText(*dts, QString::fromUtf8(b.field)));
        user.press(QStringLiteral("Да"));
        pressCommand(*dts, 5);
        pressCommand(*dts, 4);
        user.press(QStringLiteral("Да"));
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(user.pending(), 0u);
    for (const auto& boxes : {std::span<const Box>(kValueDeclaration), std::span<const Box>(kValueGoods)})
        for (const Box& b : boxes)
            EXPECT_EQ(shown.value(QString::fromUtf8(b.field)).toStdString(), b.shown) << "shown " << b.field;
    EXPECT_EQ(tooNarrow(demo.path(QStringLiteral("ARCHIV/ARCH_D1.DBF")), kValueDeclaration), QStringList());
    EXPECT_EQ(tooNarrow(demo.path(QStringLiteral("ARCHIV/ARCH_DT1.DBF")), kValueGoods), QStringList());
    // The value declaration's own record under the declaration's archive number, its goods beside it.
    const QList<QHash<QString, QString>> records =
        archivedRecords(demo.path(QStringLiteral("ARCHIV/ARCH_D1.DBF")));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.front().value(QStringLiteral("FKOD_ARC")), QStringLiteral("000001"));
    for (const Box& b : kValueDeclaration)
        EXPECT_EQ(records.front().value(QString::fromUtf8(b.field)).toStdString(), b.kept()) << b.field;
    EXPECT_EQ(records.front().value(QStringLiteral("FS11AC")), QStringLiteral("74.3200"));
    const QList<QHash<QString, QString>> goods =
        archivedRecords(demo.path(QStringLiteral("ARCHIV/ARCH_DT1.DBF")));
    ASSERT_EQ(goods.size(), 1);
    for (const Box& b : kValueGoods)
        EXPECT_EQ(goods.front().value(QString::fromUtf8(b.field)).toStdString(), b.kept()) << b.field;
    EXPECT_EQ(goods.front().value(QStringLiteral("FS11AA")), QStringLiteral("12500.50"));
}

// Printed from its window through the print program: with qorprint installed under the program, talv_zrn
// writes the print task of the open document and starts it, and qorprint fills the kind's form from the
// document's tables, printing it into the PDF file its test-only setting names in place of the preview.
TEST(MainJob, ACustomsValueDeclarationIsPrintedThroughThePrintProgram) {
    DemoFolder demo;
    ASSERT_TRUE(demo.Made());
    QDir(demo.path()).mkpath(QStringLiteral("qorprint"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALV_QORPRINT), demo.path(QStringLiteral("qorprint/qorprint.exe"))));
    // make-demo put the forms in SAMPLES/QORPRINT.
    const QString printedPdf = demo.path(QStringLiteral("qorprint.pdf"));
    const QByteArray savedPdf = qgetenv("QORPRINT_PDF");
    qputenv("QORPRINT_PDF", printedPdf.toUtf8());
    form_script::FormScript user;
    user.letRun();
    const int code = demo.run([&](TMainFormTalvir& main) {
        TDtsView* dts = valueDeclarationOfANewDeclaration(main, user);
        ASSERT_NE(dts, nullptr);
        typeInto(*dts, QStringLiteral("FS4"), QStringLiteral("INV-117"));
        user.press(QStringLiteral("Да"));
        pressCommand(*dts, 5);
        pressCommand(*dts, 2);
        pressCommand(*dts, 4);
        user.press(QStringLiteral("Да"));
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    qputenv("QORPRINT_PDF", savedPdf);
    EXPECT_EQ(code, 0);
    // The number the archive gave the document.
    const QList<QHash<QString, QString>> records =
        archivedRecords(demo.path(QStringLiteral("ARCHIV/ARCH_D1.DBF")));
    ASSERT_EQ(records.size(), 1);
    const QString number = records.front().value(QStringLiteral("FNOM_P")).trimmed();
    ASSERT_FALSE(number.isEmpty());
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(printedPdf), QPdfDocument::Error::None);
    const QString printed = pdf.getAllText(0).text().simplified();
    for (const QString& shown : {QStringLiteral("Декларация таможенной стоимости ДТС-1"), number,
                                 QStringLiteral("INV-117"), QStringLiteral("Hanse Handelsgesellschaft mbH")})
        EXPECT_TRUE(printed.contains(shown)) << shown.toStdString() << " in " << printed.toStdString();
}

// The conditional release application as a declarant makes it: "Заявление на условный выпуск → Новое"
// opens the application's own window on sheet 1 with box 1 fixed at ИМ 40 ЗУВ, boxes typed on its three
// pages are saved into the archive, and after a restart "Из архива..." shows every one of them again.
TEST(MainJob, AConditionalReleaseApplicationIsMadeSavedAndReopened) {
    DemoFolder demo;
    ASSERT_TRUE(demo.Made());
    // The demo's field list of the applications.
    EXPECT_TRUE(QFile::exists(demo.path(QStringLiteral("DBF/VARZUV.DBF"))));
    const struct {
        const char* page;
        const char* field;
        const char* typed;
    } typed[] = {{"Основной лист", "FV2C", "Hanse Handelsgesellschaft mbH"},
                 {"Основной лист", "FV8C", "ООО Восток-Импорт"},
                 {"Основной лист", "FV9B", "ООО Контракт"},
                 {"Описание товаров", "FV31I", "СКЛ-15"},
                 {"Служебные отметки", "FV14C", "ООО Брокер"},
                 // A person typed by hand goes into the shared person book on saving.
                 {"Служебные отметки", "FV54D", "Петров Петр Петрович"}};
    form_script::FormScript user;
    user.letRun();
    QString className;
    int sheet = 0;
    QStringList box1;
    QHash<QString, QString> shown, reopened;
    const int code = demo.run([&](TMainFormTalvir& main) {
        main.OnGTDClick(main.Item(QStringLiteral("mnuZUVNew")));
        TFormDclView* form = declarationWindow();
        ASSERT_NE(form, nullptr);
        className = form->objectName();
        sheet = form->FFillMode;
        for (const char* field : {"FV1A", "FV1B"})
            box1 << valueText(*form, QString::fromLatin1(field));
        for (const auto& t : typed) {
            openPage(*form, QString::fromUtf8(t.page));
            typeInto(*form, QString::fromLatin1(t.field), QString::fromUtf8(t.typed));
            shown.insert(QString::fromLatin1(t.field), shownText(*form, QString::fromLatin1(t.field)));
        }
        // "Записать документ в архив?": Yes gives it its archive number; then the window is closed.
        user.press(QStringLiteral("Да"));
        pressCommand(*form, 5);
        pressCommand(*form, 4);
        user.press(QStringLiteral("Да"));
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(className, QStringLiteral("TZUVForm"));
    EXPECT_EQ(sheet, 1);
    EXPECT_EQ(box1, (QStringList{QStringLiteral("ИМ"), QStringLiteral("40")}));
    for (const auto& t : typed)
        EXPECT_EQ(shown.value(QString::fromLatin1(t.field)).toStdString(), t.typed) << "shown " << t.field;
    QStringList persons;
    for (const QHash<QString, QString>& person : archivedRecords(demo.path(QStringLiteral("FIO_DECL.DBF"))))
        persons << person.value(QStringLiteral("FIO"));
    EXPECT_TRUE(persons.contains(QStringLiteral("Петров Петр Петрович"))) << persons.join(u'|').toStdString();

    user.letRun().act([](QDialog& d) {
        auto* browser = qobject_cast<TfrmArchView*>(&d);
        ASSERT_NE(browser, nullptr) << d.windowTitle().toStdString();
        EXPECT_EQ(browser->FShownKind, 182);
        QTest::mouseClick(browser->btnSelect, Qt::LeftButton);
    });
    const int again = demo.run([&](TMainFormTalvir& main) {
        main.OnGTDClick(main.Item(QStringLiteral("mnuZUVArch")));
        TFormDclView* form = declarationWindow();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), QStringLiteral("TZUVForm"));
        for (const auto& t : typed) {
            openPage(*form, QString::fromUtf8(t.page));
            reopened.insert(QString::fromLatin1(t.field), shownText(*form, QString::fromLatin1(t.field)));
        }
        pressCommand(*form, 4);
        user.press(QStringLiteral("Да"));
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(again, 0);
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    for (const auto& t : typed)
        EXPECT_EQ(reopened.value(QString::fromLatin1(t.field)).toStdString(), t.typed)
            << "reopened " << t.field;
}

// The goods rows of the invoice's grid (below its caption row) that hold more than their number, each as
// its cells joined with "|".
QStringList invoiceGoods(const TfrmSfView& form) {
    QStringList rows;
    const QTableWidget* grid = form.GoodsGrid();
    for (int r = 1; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text().trimmed() : QString());
        if (!cells.mid(1).join(QString()).isEmpty())
            rows << cells.join(u'|');
    }
    return rows;
}

TEST(MainJob, AnInvoiceIsFilledFromTheWorkbookThroughTheSchemeDesigner) {
    DemoFolder demo;
    ASSERT_TRUE(demo.Made());
    // laid out beside the program as the install rules lay it out
    QFile::remove(demo.path(QStringLiteral("quillmap.so")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALV_QUILLMAP), demo.path(QStringLiteral("quillmap.so"))));
    const QString book = demo.path(QStringLiteral("SAMPLES/GOODS.xls"));
    const auto chooseBook = [&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(book);
        d.accept();  // public on QDialog only
    };
    form_script::FormScript user;
    user.letRun();
    QStringList designerTables;
    bool sampleInArchive = false;
    QStringList beforeImport, afterCancel, afterDone;
    const int code = demo.run([&](TMainFormTalvir& main) {
        // "Документ → Грузовые документы → Счет-фактура → С чистого листа", hidden in the standard menu
        EXPECT_EQ(menuItem(main, {QStringLiteral("Документ"), QStringLiteral("Грузовые документы")}),
                  nullptr);
        QAction* item = main.Item(QStringLiteral("mnuSFNew"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        TfrmSfView* form = nullptr;
        for (int waited = 0; !form && waited < 10000; waited += 50) {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* sf = qobject_cast<TfrmSfView*>(w); sf && sf->isVisible())
                    form = sf;
            if (!form)
                QTest::qWait(50);
        }
        ASSERT_NE(form, nullptr);
        QAction* import = form->findChild<QAction*>(QStringLiteral("mnuImportFromExcel"));
        ASSERT_NE(import, nullptr);
        ASSERT_TRUE(import->isVisible());
        beforeImport = invoiceGoods(*form);

        // The designer opens on the sample copied into the archive folder; left with Esc, nothing changes.
        user.act(chooseBook).act([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("frmEditImportSchema"));
            sampleInArchive = QFile::exists(demo.path(QStringLiteral("ARCHIV/USERSF.ims")));
            const auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("tvSchema"));
            for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
                designerTables << tree->topLevelItem(i)->text(0);
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&d, &esc);
        });
        import->trigger();
        afterCancel = invoiceGoods(*form);

        // "Готово": the goods come from the workbook as the scheme says.
        user.act(chooseBook).act([](QDialog& d) {
            d.findChild<QAbstractButton*>(QStringLiteral("btnClose"))->click();
        });
        import->trigger();
        afterDone = invoiceGoods(*form);

        // "Записать документ в архив?": Yes; closed, and the program left.
        user.press(QStringLiteral("Да"));
        pressCommand(*form, 5);
        pressCommand(*form, 4);
        user.press(QStringLiteral("Да"));
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(user.pending(), 0u);
    // the demo's own menu layout shows the way the standard menu hides
    TSetupMenu layout;
    ASSERT_TRUE(layout.LoadFromFile(demo.path(QStringLiteral("umenu1.mfg"))));
    QStringList way;
    for (int i = 0; i < layout.Items.size(); ++i)
        if (layout.Items[i].bName == QStringLiteral("mnuSFNew"))
            for (int at = i; at >= 0; at = layout.Items[at].Level - 1)
                way.prepend(layout.Items[at].Caption);
    EXPECT_EQ(way, (QStringList{QStringLiteral("Документ"), QStringLiteral("Грузовые документы"),
                                QStringLiteral("Счет-фактура"), QStringLiteral("С чистого листа")}));
    EXPECT_TRUE(sampleInArchive);
    EXPECT_FALSE(designerTables.isEmpty());
    EXPECT_EQ(designerTables.last(), QStringLiteral("Неприсоединенные поля"));
    EXPECT_EQ(afterCancel, beforeImport);
    ASSERT_EQ(afterDone.size(), 5) << afterDone.join(u'\n').toStdString();
    EXPECT_EQ(afterDone.first(), QStringLiteral("1|8471300000|10|ШТ|45000.00|Ноутбук портативный|450000.00"));
    EXPECT_EQ(afterDone.last(), QStringLiteral("5|4802561000|200|КГ|95.40|Бумага офисная А4|19080.00"));
    QStringList archived;
    // the archive keeps the grid's empty rows as the window saves them; the goods are the rows with a code
    for (const auto& record : archivedRecords(demo.path(QStringLiteral("ARCHIV/ARCH_SFT.DBF")))) {
        if (record.value(QStringLiteral("FV10A")).isEmpty())
            continue;
        QStringList values = record.values();
        values.sort();
        archived << values.join(u'|');
    }
    EXPECT_EQ(archived.size(), 5) << archived.join(u'\n').toStdString();
    EXPECT_TRUE(archived.join(u'\n').contains(QStringLiteral("Бумага офисная А4")))
        << archived.join(u'\n').toStdString();
}

// A declaration put into the demo's archive as the program keeps it (the archive's tables made by a first
// start): its head and one goods item.
void archiveOneDeclaration(const DemoFolder& demo) {
    const int before = sx_WorkArea({});
    for (const auto& [table, fields] :
         {std::pair<const char*, std::vector<std::pair<const char*, const char*>>>{
              "ARCHIV/ARCHIV.DBF", {{"FKOD_ARC", "000001"}, {"FV1A", "ИМ"}, {"FV1B", "40"}, {"FV8C", "Восток-Импорт"}}},
          {"ARCHIV/ARCH_TOV.DBF", {{"FKOD_ARC", "000001"}, {"FV32", "1"}, {"FV33", "950300210"}}}}) {
        sx_Use(demo.path(QString::fromLatin1(table)).toStdString(), "PUTDECL", xbase::kOpenExclusive,
               xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_AppendBlank();
        for (const auto& [field, text] : fields) {
            const std::string bytes = win::fromUtf8(text, win::CodePage::Cp1251);
            sx_Replace(field, xbase::kReplaceText, std::string_view(bytes));
        }
        sx_Commit();
        sx_Close();
    }
    sx_Select(before);
}

// The records of a table as Debian's python3-dbf reads them: "FIELD=value" of each named field.
QStringList readByPythonDbf(const QString& table, const QStringList& fields) {
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import dbf, sys\n"
                                    "t = dbf.Table(sys.argv[1], codepage='cp866')\n"
                                    "t.open()\n"
                                    "for r in t:\n"
                                    "    print('|'.join(f + '=' + str(r[f.lower()]).strip() for f in sys.argv[2:]))\n"),
                     table};
    args << fields;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    python.waitForFinished(60000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(MainJob, TheConverterButtonWritesTheRealTablesAndShowsTheConvertersErrors) {
    DemoFolder demo;
    ASSERT_TRUE(demo.Made());
    form_script::FormScript user;
    user.letRun();
    user.press(QStringLiteral("Да"));
    ASSERT_EQ(demo.run([](TMainFormTalvir& main) {
                  QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
              }),
              0);
    ASSERT_TRUE(QFile::exists(demo.path(QStringLiteral("ARCHIV/ARCHIV.DBF"))))
        << QDir(demo.path(QStringLiteral("ARCHIV"))).entryList().join(u' ').toStdString();
    archiveOneDeclaration(demo);
    const QString out = demo.path(QStringLiteral("Архив/"));
    QDir().mkpath(out);
    // "Конвертер": the declaration chosen in the archive, its copy into the folder "Архив".
    const auto convert = [&] {
        // The start checks the work tables again first.
        user.letRun().act([](QDialog& d) {
            auto* kinds = qobject_cast<TfrmGetCvDocument*>(&d);
            ASSERT_NE(kinds, nullptr) << d.windowTitle().toStdString();
            const QSignalBlocker quiet(kinds->ListDocs);
            for (int row = 0; row < kinds->ListDocs->count(); ++row)
                kinds->ListDocs->item(row)->setCheckState(kinds->ItemCode(row) == 0 ? Qt::Checked : Qt::Unchecked);
            kinds->btnOk->click();
        });
        user.act([](QDialog& d) {
            auto* browser = qobject_cast<TfrmArchView*>(&d);
            ASSERT_NE(browser, nullptr) << d.windowTitle().toStdString();
            browser->FMarked = {1};
            browser->btnSelect->click();
        });
        user.act([&out](QDialog& d) {
            auto* list = qobject_cast<TfrmChoiceLinkedDocs*>(&d);
            ASSERT_NE(list, nullptr) << d.windowTitle().toStdString();
            list->OutputFolder = StoredFolder(out);
            list->done(QDialog::Accepted);
        });
    };
    convert();
    user.press(QStringLiteral("Да"));
    ASSERT_EQ(demo.run([](TMainFormTalvir& main) {
                  main.Button(QStringLiteral("ConvertBtn"))->click();
                  if (TfrmCnvView* viewer = GetCnvView(false))
                      viewer->close();
                  QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
              }),
              0);
    EXPECT_EQ(readByPythonDbf(out + QStringLiteral("DCLHEAD.DBF"), {QStringLiteral("G011"), QStringLiteral("G012"),
                                                                   QStringLiteral("G081")}),
              QStringList{QStringLiteral("G011=ИМ|G012=40|G081=Восток-Импорт")});
    EXPECT_EQ(readByPythonDbf(out + QStringLiteral("DCLTOVAR.DBF"), {QStringLiteral("G32"), QStringLiteral("G33")}),
              QStringList{QStringLiteral("G32=1|G33=950300210")});
    EXPECT_FALSE(QFile::exists(demo.path(QStringLiteral("ERROR.TXT"))));

    // A description that fails: the converter's lines reach the error window as it wrote them.
    sx_Use(demo.path(QStringLiteral("APPS/CNV_HEAD.DBF")).toStdString(), "BREAK", xbase::kOpenExclusive,
           xbase::kDriverCdx);
    sx_Go(4);
    sx_Replace("PRNT", xbase::kReplaceText, std::string_view("NO_SUCH_FUNCTION(FV1A)"));
    sx_Commit();
    sx_Close();
    convert();
    // The folder holds the first copy: the new one is added to it; the errors, then the failure are told.
    user.press(QStringLiteral("Добавить")).press(QStringLiteral("OK")).press(QStringLiteral("OK"));
    user.press(QStringLiteral("Да"));
    demo.run([](TMainFormTalvir& main) {
        main.Button(QStringLiteral("ConvertBtn"))->click();
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    const QString shown = user.texts().join(u'|');
    EXPECT_TRUE(shown.contains(QStringLiteral("Ошибки при конвертации."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Ошибка интерпретации, строка 4"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Результирующее поле:G011 (Направление перемещения (графа 1))")))
        << shown.toStdString();
}

}  // namespace
