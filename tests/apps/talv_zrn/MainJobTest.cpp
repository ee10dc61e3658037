// The main job as a declarant does it, through the real program on the demo work folder that make-demo
// builds (the folder `make run` starts on): the program starts with no box but its own questions, a cargo
// declaration is made from the main menu in the regime ИМ 40, its boxes are filled by typing into them and
// through their pickers, on the pages a user opens, it is saved into the archive ("Записать документ в
// архив?" answered Yes) and the window is closed; every box filled is in the archive tables.
#include "core/data/LTable.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/xbase/WorkArea.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/declaration/FormDclView.h"
#include "ui/books/Sprav.h"
#include "ui/declaration/GoodDescr.h"
#include "ui/shell/ShellHooks.h"
#include "ui/tariff/FastFind.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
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
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(QStringLiteral("bash"), {QStringLiteral(TALV_SOURCE_DIR "/scripts/make-demo.sh"),
                                            QStringLiteral(TALV_BINARY_DIR), path()});
        const bool done = make.waitForFinished(300000);
        made_ = done && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
        EXPECT_TRUE(made_) << make.readAll().toStdString();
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

// The cargo declaration window once it is on screen (waiting for it a while); nullptr when none came.
TFormDclView* declarationWindow() {
    for (int waited = 0; waited < 10000; waited += 50) {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* form = qobject_cast<TFormDclView*>(w); form && form->isVisible())
                return form;
        QTest::qWait(50);
    }
    return nullptr;
}

QTreeWidgetItem* findItem(QTreeWidgetItem* from, const QString& text) {
    if (from->text(0).trimmed() == text)
        return from;
    for (int i = 0; i < from->childCount(); ++i)
        if (QTreeWidgetItem* found = findItem(from->child(i), text))
            return found;
    return nullptr;
}

// An item of the main window's menu as the user sees it, by the captions on the way to it.
QAction* menuItem(TMainFormTalvir& main, const QStringList& path) {
    QMenuBar* bar = nullptr;
    for (QMenuBar* b : main.findChildren<QMenuBar*>())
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

// Box 31 as a user fills it: the first key typed into the box opens the goods description window, the
// customs name is typed there and OK takes it.
void describeGoods(TDocShowForm& form, form_script::FormScript& user, const QString& text) {
    user.act([text](QDialog& d) {
        auto* description = qobject_cast<TfrmGoodDescr*>(&d);
        ASSERT_NE(description, nullptr) << d.windowTitle().toStdString();
        typeText(description->ediFace, text);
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

// The window's command of a tag pressed on its speed bar, as a user presses it.
void pressCommand(TDocShowForm& form, int tag) {
    for (QToolButton* button : form.findChildren<QToolButton*>())
        if (vcl::tag(button) == tag && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button of the command " << tag;
}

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

// The first record of an archive table, its fields' trimmed texts by name.
QHash<QString, QString> archivedRecord(const QString& table, int* count = nullptr) {
    TLTable t;
    t.OpenMode = 0;
    t.SetNormalName(table);
    QHash<QString, QString> fields;
    QString message;
    if (t.TryOpen(message) != 1) {
        ADD_FAILURE() << table.toStdString() << ": " << message.toStdString();
        return fields;
    }
    if (count)
        *count = int(t.RecCount());
    t.GoTop();
    if (!t.Eof())
        for (int i = 1; i <= t.FieldCount(); ++i)
            fields.insert(t.FieldName(i).trimmed().toUpper(), t.GetTrimText(t.FieldName(i)).trimmed());
    t.Close();
    return fields;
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
}

TEST(MainJob, ACargoDeclarationIsMadeFilledAndSavedIntoTheArchive) {
    DemoFolder demo;
    ASSERT_TRUE(demo.Made());
    form_script::FormScript user;
    user.letRun().act(
        chooseRegime(QStringLiteral("ИМПОРТ"), QStringLiteral("Выпуск для внутреннего потребления")));
    // The boxes filled, as shown and as stored: typed ones with what was typed, the others (typed empty)
    // picked from the books below. A field narrower than the text shown keeps its first characters.
    struct Box {
        const char* field;
        const char* typed;
        const char* shown;
        const char* stored = nullptr;
        std::string kept() const { return stored ? stored : shown; }
    };
    const Box header[] = {{"FV8C", "", "Общество с ограниченной ответственностью \"Восток-Импорт\""},
                          {"FV8L", "", "7701234560"},
                          {"FV2C", "", "Hanse Handelsgesellschaft mbH"},
                          {"FV14C", "", "Общество с ограниченной ответственностью \"Брокер-Сервис\""},
                          {"FV14M", "", "7711223342"},
                          {"FV15A", "", "276"},
                          {"FV15", "", "Германия"},
                          {"FV17A", "", "643"},
                          {"FV17", "", "Российская Федерация", "Российская Федера"},
                          {"FV11", "276", "276"},
                          {"FV22B", "12500.50", "12500.50"},
                          {"FV22A", "", "840"},
                          // The rate of box 22's currency on the rate date: the demo's US dollar.
                          {"FV23", "", "74.3200"}};
    const Box goods[] = {{"FV33", "", "950300210"},
                         {"FV34", "", "156"},
                         {"FV35", "1250.5", "1250.500"},
                         {"FV38", "1200", "1200.000"},
                         {"FV42", "12500.50", "12500.50"}};
    QHash<QString, QString> shown;
    const int code = demo.run([&](TMainFormTalvir& main) {
        QAction* create =
            menuItem(main, {QStringLiteral("Документ"), QStringLiteral("ГТД"), QStringLiteral("Новая")});
        ASSERT_NE(create, nullptr);
        create->trigger();
        TFormDclView* form = declarationWindow();
        ASSERT_NE(form, nullptr);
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
        for (const Box& b : header)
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
        for (const Box& b : goods)
            if (*b.typed)
                typeInto(*form, QString::fromUtf8(b.field), QString::fromUtf8(b.typed));
        for (const auto& boxes : {std::span<const Box>(header), std::span<const Box>(goods)})
            for (const Box& b : boxes)
                shown.insert(QString::fromUtf8(b.field), shownText(*form, QString::fromUtf8(b.field)));
        shown.insert(QStringLiteral("FV31DESC"), memoText(*form, QStringLiteral("FV31DESC")));
        // "Записать документ в архив?": Yes gives it its archive number.
        user.press(QStringLiteral("Да"));
        pressCommand(*form, 5);
        pressCommand(*form, 4);
        user.press(QStringLiteral("Да"));
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(user.pending(), 0u);
    for (const auto& boxes : {std::span<const Box>(header), std::span<const Box>(goods)})
        for (const Box& b : boxes)
            EXPECT_EQ(shown.value(QString::fromUtf8(b.field)).toStdString(), b.shown) << "shown " << b.field;
    EXPECT_EQ(shown.value(QStringLiteral("FV31DESC")), QStringLiteral("Куклы пластмассовые"));

    int count = 0;
    const QHash<QString, QString> record =
        archivedRecord(demo.path(QStringLiteral("ARCHIV/ARCHIV.DBF")), &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(record.value(QStringLiteral("FV1A")), QStringLiteral("ИМ"));
    EXPECT_EQ(record.value(QStringLiteral("FV1B")), QStringLiteral("40"));
    for (const Box& b : header)
        EXPECT_EQ(record.value(QString::fromUtf8(b.field)).toStdString(), b.kept()) << b.field;
    const QHash<QString, QString> item = archivedRecord(demo.path(QStringLiteral("ARCHIV/ARCH_TOV.DBF")));
    EXPECT_EQ(item.value(QStringLiteral("FKOD_ARC")), record.value(QStringLiteral("FKOD_ARC")));
    for (const Box& b : goods)
        EXPECT_EQ(item.value(QString::fromUtf8(b.field)).toStdString(), b.kept()) << b.field;
    EXPECT_EQ(item.value(QStringLiteral("FV31DESC")), QStringLiteral("Куклы пластмассовые"));
}

}  // namespace
