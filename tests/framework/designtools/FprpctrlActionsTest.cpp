// The inspector's action table: each control and menu item, with the dialogs it opens answered, writes
// its properties into both selected fields (through the commit) and notifies its names with the
// commit, console and grid flags of the table.
#include "InspectorSupport.h"

#include "support/FormScript.h"

#include "framework/designtools/FldAccess.h"
#include "framework/document/handlers/Ustylib.h"
#include "framework/render/page/Uprv.h"
#include "framework/tools/Uhandy.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

using RowProps = std::vector<std::pair<QString, int>>;
using Form = TPropertyControlForm;

// One case of the table. The test builds two fields from props, queues answers, runs act and then
// compares notice and expected. Answers come before act because a dialog opened by a click is
// modal and has to be answered while that click is still running.
struct Row {
    // Names the case in failure output. The test also compares this text to find the two container
    // cases, so renaming either of them means changing the comparison too.
    const char* what;
    RowProps props;  // of both fields (Left differs: 10 and 50)
    // Queues the replies to the dialogs the action will open, in the order they open.
    std::function<void(form_script::FormScript&)> answers;
    // Receives the form at run time, since the table is built before any form exists.
    std::function<void(Form&)> act;
    std::optional<Notice> notice;  // nullopt: none
    RowProps expected;             // integer properties of both fields afterwards; -1: absent
};

// Type decides which panel and menu apply: 0 goes with CaptionMenu, 1 with TextMenu and 2 with
// ShapeMenu. Left is missing here because the test gives each field its own.
const RowProps kCaption = {{"Type", 0}, {"Enable", 1}, {"Top", 5}, {"Width", 40}, {"Height", 10}};
const RowProps kText = {{"Type", 1}, {"Top", 5}, {"Width", 40}, {"Height", 10}};
// Shape 0 is the line, 1 the rectangle and 2 the ellipse, as the shape rows show.
const RowProps kShape = {{"Type", 2}, {"Shape", 0}, {"Top", 5}, {"Width", 40}, {"Height", 10}};

// Appends without removing an entry of the same name. The first row thus carries Enable twice, 1
// and then 0, and relies on the later value being the one in force: its click is expected to turn
// 0 into 1. The base is taken by value, so the shared constants stay unchanged.
RowProps WithProps(RowProps base, const RowProps& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Takes a pointer to member instead of a button, because each row gets a form of its own.
std::function<void(Form&)> ClickOn(QToolButton* Form::*button) {
    return [button](Form& f) { (f.*button)->click(); };
}
// The caption is kept as a bare pointer until the row runs, so it has to outlive the table; the
// rows pass literals. Captions are Cyrillic and need the UTF-8 conversion to match the menu text.
std::function<void(Form&)> MenuOn(QMenu* Form::*menu, const char* caption) {
    return [menu, caption](Form& f) { MenuItem(f.*menu, QString::fromUtf8(caption))->trigger(); };
}
// Replies to the next dialog by pressing the button with this caption; the same lifetime rule
// holds for the pointer.
std::function<void(form_script::FormScript&)> Answer(const char* button) {
    return [button](form_script::FormScript& u) { u.press(QString::fromUtf8(button)); };
}
// The cast to QColorDialog is unchecked, so this reply fits only an action whose next dialog is
// Qt's colour dialog. The colour is captured by value because the reply runs later, inside the
// click.
std::function<void(form_script::FormScript&)> AnswerColor(const QColor& color) {
    return [color](form_script::FormScript& u) {
        u.act([color](QDialog& d) {
            static_cast<QColorDialog&>(d).setCurrentColor(color);
            d.accept();
        });
    };
}
// The numeric edit as the user types into it.
std::function<void(Form&)> TypeInto(THandy* Form::*edit, const char* text) {
    return [edit, text](Form& f) {
        QLineEdit* line = (f.*edit)->findChild<QLineEdit*>();
        // Selecting the old text makes insert replace it: with Top at 5 and "33" typed, the edit
        // holds 33 and not 533.
        line->selectAll();
        line->insert(QString::fromLatin1(text));
        // Qt raises textEdited for the user's edits and not for setText, so an edit that listens
        // to it would miss a value that was merely set.
        emit line->textEdited(line->text());
    };
}

// Builds the expected notification. Names are listed in the order the action sends them: the
// background colour rows put BackColor before BackMode, the background button rows the other way
// round.
Notice Told(const QStringList& names, bool panels, bool list) {
    return {names, panels, list};
}

// An outline action sends all five names together, whichever of them changed, and does so after a
// cancel as well.
const QStringList kFramePen = {"Frame", "FramePenColor", "FramePenStyle", "FramePenMode", "FramePenWidth"};
const QStringList kFrameBrush = {"Frame", "FrameBrushColor", "FrameBrushStyle"};
const QStringList kPen = {"Pen", "PenColor", "PenStyle", "PenMode", "PenWidth"};
const QStringList kBrush = {"Brush", "BrushColor", "BrushStyle"};
// Sent only when the font dialog is accepted; the cancelled row expects no notification.
const QStringList kFont = {"Font",          "FontName",      "FontBold",  "FontItalic",
                           "FontUnderline", "FontStrikeout", "FontColor", "FontSize"};
// The same ten properties that the group window writes, so the container rows fail if one of them
// is left out of the notification.
const QStringList kGroup = {"Slaves",     "GroupOrientation", "Align",       "HeightFixed",  "WidthFixed",
                            "LeftMargin", "TopMargin",        "RightMargin", "BottomMargin", "InterMargin"};
const QStringList kArrows = {"FromArrow",     "ToArrow",    "FromLenArrow",
                             "FromOpenArrow", "ToLenArrow", "ToOpenArrow"};

// Cancelling is not uniform, and the rows fix the difference. The outline, background, fill, link
// and container windows notify even when cancelled, although the properties stay absent. The font,
// background colour and arrow windows notify nothing on cancel. Many actions appear twice, once by
// button and once by menu item, because both routes must write the same properties. A row needs
// its starting value in props whenever the action toggles: "rectangle" goes from Shape 0 to 1,
// "rectangle released" from 1 back to 0.
std::vector<Row> Rows() {
    using F = Form;
    // For actions that open no dialog; nothing is queued.
    const auto none = [](form_script::FormScript&) {};
    // Releasing a toggle has two outcomes: Enable, Frame and Focus are stored as 0, while Fixed
    // with DX and ToArrow are removed, hence the -1. Typing a letter spacing of 4 also switches
    // Fixed on. Pressing the background writes BackMode 2 and white if the field has no colour,
    // but keeps an existing 0x123456; releasing it writes BackMode 1 and keeps the colour too.
    // Colours are stored with red in the low byte, so the chosen 0x10, 0x20, 0x30 becomes
    // 0x302010.
    return {
        {"enable button",
         WithProps(kCaption, {{"Enable", 0}}),
         none,
         ClickOn(&F::BEnable),
         Told({"Enable"}, 0, 1),
         {{"Enable", 1}}},
        {"enable menu",
         kCaption,
         none,
         MenuOn(&F::CommonMenu, "Поле активно"),
         Told({"Enable"}, 0, 1),
         {{"Enable", 0}}},
        {"frame button", kCaption, none, ClickOn(&F::BFrame), Told({"Frame"}, 0, 1), {{"Frame", 1}}},
        {"frame menu",
         WithProps(kCaption, {{"Frame", 1}}),
         none,
         MenuOn(&F::CommonMenu, "Рисовать рамку вокруг поля"),
         Told({"Frame"}, 0, 1),
         {{"Frame", 0}}},
        {"frame outline OK",
         kCaption,
         Answer("OK"),
         ClickOn(&F::BFramePen),
         Told(kFramePen, 1, 1),
         {{"Frame", 1}, {"FramePenWidth", 1}}},
        {"frame outline cancelled still notifies",
         kCaption,
         Answer("Отмена"),
         MenuOn(&F::CommonMenu, "Контур рамки..."),
         Told(kFramePen, 1, 1),
         {{"Frame", -1}, {"FramePenWidth", -1}}},
        {"frame background OK",
         kCaption,
         Answer("OK"),
         ClickOn(&F::BFrameBrush),
         Told(kFrameBrush, 1, 1),
         {{"Frame", 1}, {"FrameBrushStyle", 0}}},
        {"frame background cancelled",
         kCaption,
         Answer("Отмена"),
         MenuOn(&F::CommonMenu, "Фон рамки..."),
         Told(kFrameBrush, 1, 1),
         {{"Frame", -1}}},
        {"link cancelled still notifies",
         kCaption,
         Answer("Отменить"),
         ClickOn(&F::BLink),
         Told({"Link", "LinkParams"}, 1, 1),
         {}},
        {"container",
         WithProps(kCaption, {{"Align", 2}}),
         Answer("Применить"),
         ClickOn(&F::BContainer),
         Told(kGroup, 0, 1),
         {{"GroupOrientation", 0}, {"InterMargin", 0}}},
        {"container cancelled, result not examined",
         kCaption,
         Answer("Отмена"),
         MenuOn(&F::CommonMenu, "Настроить контейнер..."),
         Told(kGroup, 0, 1),
         {{"InterMargin", -1}}},
        {"apply to all: left", kCaption, none, ClickOn(&F::BAllLeft), Told({"Left"}, 0, 1), {{"Left", 10}}},
        {"apply to all: top typed",
         kCaption,
         none,
         TypeInto(&F::HTop, "33"),
         Told({"Top"}, 0, 1),
         {{"Top", 33}}},
        {"apply to all: width",
         kCaption,
         none,
         ClickOn(&F::BAllWidth),
         Told({"Width"}, 0, 1),
         {{"Width", 40}}},
        {"group menu: по левому краю",
         kCaption,
         none,
         MenuOn(&F::GroupMenu, "по левому краю"),
         Told({"Left"}, 0, 1),
         {{"Left", 10}}},
        {"group menu: по верхнему краю",
         kCaption,
         none,
         MenuOn(&F::GroupMenu, "по верхнему краю"),
         Told({"Top"}, 0, 1),
         {{"Top", 5}}},
        {"group menu: по ширине",
         kCaption,
         none,
         MenuOn(&F::GroupMenu, "по ширине"),
         Told({"Width"}, 0, 1),
         {}},
        {"group menu: по высоте",
         kCaption,
         none,
         MenuOn(&F::GroupMenu, "по высоте"),
         Told({"Height"}, 0, 1),
         {}},
        {"align right edges", kCaption, none, ClickOn(&F::BAllRight), Told({"*"}, 0, 1), {}},
        {"group menu: по центру X",
         kCaption,
         none,
         MenuOn(&F::GroupMenu, "по центру X"),
         Told({"*"}, 0, 1),
         {}},
        {"group menu: spread X",
         kCaption,
         none,
         MenuOn(&F::GroupMenu, " на равных расстояниях по X"),
         Told({"*"}, 0, 1),
         {}},
        {"font",
         kCaption,
         Answer("Выбрать"),
         ClickOn(&F::BFont),
         Told(kFont, 0, 1),
         {{"Font", 1}, {"FontBold", 0}}},
        {"font cancelled",
         kText,
         Answer("Отмена"),
         MenuOn(&F::TextMenu, "Шрифт..."),
         std::nullopt,
         {{"Font", -1}}},
        {"align centre",
         kCaption,
         none,
         ClickOn(&F::BHCenter),
         Told({"Align", "HAlign"}, 0, 1),
         {{"Align", 1}, {"HAlign", 1}}},
        {"caption menu: по правому краю",
         kCaption,
         none,
         MenuOn(&F::CaptionMenu, "по правому краю"),
         Told({"Align", "HAlign"}, 0, 1),
         {{"Align", 1}, {"HAlign", 2}}},
        {"caption menu: по левому краю aligns the text",
         kCaption,
         none,
         MenuOn(&F::CaptionMenu, "по левому краю"),
         Told({"Align", "HAlign"}, 0, 1),
         {{"Align", 1}, {"HAlign", 0}, {"Left", -2}}},
        {"text menu: по центру",
         kText,
         none,
         MenuOn(&F::TextMenu, "по центру"),
         Told({"Align", "HAlign"}, 0, 1),
         {{"HAlign", 1}}},
        {"vertical bottom",
         kCaption,
         none,
         ClickOn(&F::BVBottom),
         Told({"Align", "VAlign"}, 0, 1),
         {{"Align", 1}, {"VAlign", 2}}},
        {"caption menu: по середине",
         kCaption,
         none,
         MenuOn(&F::CaptionMenu, "по середине"),
         Told({"Align", "VAlign"}, 0, 1),
         {{"VAlign", 1}}},
        {"background pressed",
         kCaption,
         none,
         ClickOn(&F::BBack),
         Told({"Back", "BackMode", "BackColor"}, 0, 1),
         {{"Back", 1}, {"BackMode", 2}, {"BackColor", 0xFFFFFF}}},
        {"background released keeps the colour",
         WithProps(kCaption, {{"BackMode", 2}, {"BackColor", 0x123456}}),
         none,
         MenuOn(&F::CaptionMenu, "Рисовать фон"),
         Told({"Back", "BackMode", "BackColor"}, 0, 1),
         {{"Back", 1}, {"BackMode", 1}, {"BackColor", 0x123456}}},
        {"background pressed on a coloured one",
         WithProps(kText, {{"BackColor", 0x123456}}),
         none,
         MenuOn(&F::TextMenu, "Рисовать фон"),
         Told({"Back", "BackMode", "BackColor"}, 0, 1),
         {{"BackMode", 2}, {"BackColor", 0x123456}}},
        {"background colour",
         kCaption,
         AnswerColor(QColor(0x10, 0x20, 0x30)),
         ClickOn(&F::BBackColor),
         Told({"Back", "BackColor", "BackMode"}, 1, 1),
         {{"Back", 1}, {"BackMode", 2}, {"BackColor", 0x302010}}},
        {"background colour cancelled",
         kText,
         [](form_script::FormScript& u) { u.act([](QDialog& d) { d.reject(); }); },
         MenuOn(&F::TextMenu, "Цвет фона..."),
         std::nullopt,
         {{"Back", -1}}},
        {"focus button", kCaption, none, ClickOn(&F::BFocus), Told({"Focus"}, 0, 1), {{"Focus", 1}}},
        {"focus menu",
         WithProps(kText, {{"Focus", 1}}),
         none,
         MenuOn(&F::TextMenu, "Фокус в режиме просмотра"),
         Told({"Focus"}, 0, 1),
         {{"Focus", 0}}},
        {"fixed pitch pressed",
         kCaption,
         none,
         ClickOn(&F::BFixed),
         Told({"Fixed", "DX"}, 1, 1),
         {{"Fixed", 1}, {"DX", 0}}},
        {"fixed pitch released",
         WithProps(kText, {{"Fixed", 1}, {"DX", 3}}),
         none,
         ClickOn(&F::BFixed),
         Told({"Fixed", "DX"}, 1, 1),
         {{"Fixed", -1}, {"DX", -1}}},
        {"letter spacing typed",
         kCaption,
         none,
         TypeInto(&F::HDX, "4"),
         Told({"Fixed", "DX"}, 1, 1),
         {{"Fixed", 1}, {"DX", 4}}},
        {"line spacing typed", kText, none, TypeInto(&F::HDY, "6"), Told({"DY"}, 0, 1), {{"DY", 6}}},
        {"rectangle", kShape, none, ClickOn(&F::BRect), Told({"Shape"}, 0, 1), {{"Shape", 1}}},
        {"ellipse",
         WithProps(kShape, {{"Shape", 1}}),
         none,
         ClickOn(&F::BEllipse),
         Told({"Shape"}, 0, 1),
         {{"Shape", 2}}},
        {"rectangle released",
         WithProps(kShape, {{"Shape", 1}}),
         none,
         ClickOn(&F::BRect),
         Told({"Shape"}, 0, 1),
         {{"Shape", 0}}},
        {"menu круг", kShape, none, MenuOn(&F::ShapeMenu, "круг"), Told({"Shape"}, 0, 1), {{"Shape", 2}}},
        {"menu линия",
         WithProps(kShape, {{"Shape", 2}}),
         none,
         MenuOn(&F::ShapeMenu, "линия"),
         Told({"Shape"}, 0, 1),
         {{"Shape", 0}}},
        {"menu прямоугольник",
         kShape,
         none,
         MenuOn(&F::ShapeMenu, "прямоугольник"),
         Told({"Shape"}, 0, 1),
         {{"Shape", 1}}},
        {"outline OK",
         kShape,
         Answer("OK"),
         ClickOn(&F::BPen),
         Told(kPen, 0, 1),
         {{"Pen", 1}, {"PenWidth", 1}}},
        {"outline cancelled still notifies",
         kShape,
         Answer("Отмена"),
         MenuOn(&F::ShapeMenu, "Цвет контура..."),
         Told(kPen, 0, 1),
         {{"Pen", -1}}},
        {"fill OK",
         kShape,
         Answer("OK"),
         ClickOn(&F::BBrush),
         Told(kBrush, 0, 1),
         {{"Brush", 1}, {"BrushStyle", 0}}},
        {"fill cancelled still notifies",
         kShape,
         Answer("Отмена"),
         MenuOn(&F::ShapeMenu, "Цвет закраски..."),
         Told(kBrush, 0, 1),
         {{"Brush", -1}}},
        {"vertical line", kShape, none, ClickOn(&F::BVLine), Told({"Width"}, 0, 1), {{"Width", 1}}},
        {"horizontal line menu",
         kShape,
         none,
         MenuOn(&F::ShapeMenu, "Линия горизонтально"),
         Told({"Height"}, 0, 1),
         {{"Height", 1}}},
        {"start arrow", kShape, none, ClickOn(&F::BFromArrow), Told({"FromArrow"}, 0, 1), {{"FromArrow", 1}}},
        {"end arrow released",
         WithProps(kShape, {{"ToArrow", 1}}),
         none,
         ClickOn(&F::BToArrow),
         Told({"ToArrow"}, 0, 1),
         {{"ToArrow", -1}}},
        {"menu Стрелка в конце",
         kShape,
         none,
         MenuOn(&F::ShapeMenu, "Стрелка в конце"),
         Told({"ToArrow"}, 0, 1),
         {{"ToArrow", 1}}},
        {"arrow window OK",
         kShape,
         Answer("Применить"),
         ClickOn(&F::BArrows),
         Told(kArrows, 0, 1),
         {{"FromArrow", 0}, {"FromLenArrow", 8}, {"ToOpenArrow", 4}}},
        {"arrow window cancelled",
         kShape,
         Answer("Отмена"),
         MenuOn(&F::ShapeMenu, "Свойства стрелок..."),
         std::nullopt,
         {{"FromLenArrow", -1}}},
    };
}

}  // namespace

// Runs each row on its own harness, so no property, selection or notification carries over to the
// next. The order inside is fixed: build the fields, select them, fire the action, then compare
// the notification, both fields and the menu marks.
TEST(Inspector, EachActionWritesAndNotifiesAsTheTableSays) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        InspectorHarness h;
        // Two fields are selected because an action has to reach the whole selection, not just the
        // first field.
        for (const QString name : {"F1", "F2"}) {
            qor::TDocFld& f = h.field(name);
            for (const auto& [prop, value] : row.props)
                f.CreateInteger(prop, value);
            // Left differs so that applying one value to all is visible: after the "apply to all:
            // left" row F2 must have gone from 50 to 10.
            f.CreateInteger("Left", name == "F1" ? 10 : 50);
        }
        // The comparison goes through std::string because what is a char pointer, and comparing
        // two pointers would compare addresses. These rows open the group window, whose fields
        // carry a Slaves memo; an empty one is enough here.
        if (row.what == std::string("container") ||
            row.what == std::string("container cancelled, result not examined"))
            for (const QString name : {"F1", "F2"})
                h.field(name).CreateMemo("Slaves", TVMemo());
        // Comes after all properties are in place, since selecting is what loads the fields'
        // values into the controls. A toggle fired on stale controls would write the wrong value.
        h.select({"F1", "F2"});
        // Selecting must not notify by itself, otherwise the comparison below would mix its names
        // with those of the action.
        ASSERT_TRUE(h.told.empty());
        // Switched on only now, just before the action whose commit and refresh flags are
        // compared.
        h.marking = true;
        {
            // The script lives for this one action, so a row's answers cannot reach the dialogs of
            // another.
            form_script::FormScript user;
            row.answers(user);
            row.act(*h.form);
        }
        EXPECT_EQ(h.notice(), row.notice);
        // Both fields are checked against the same numbers, so a property whose result differs
        // between them cannot be given a plain value in expected.
        for (const QString name : {"F1", "F2"}) {
            const qor::TDocFld& f = *h.doc.GetDocFld(name);
            for (const auto& [prop, value] : row.expected) {
                // Marks such a property: in the row where the caption menu aligns the text to the
                // left, Left stays at 10 in F1 and 50 in F2. The next test covers it with separate
                // numbers.
                if (value == -2)
                    continue;  // checked below
                // Looks for the property itself, because reading a number with a default could not
                // tell a deleted property from one that holds that default.
                if (value == -1)
                    EXPECT_EQ(f.GetFldPrp(prop), nullptr) << name.toStdString() << " " << prop.toStdString();
                else
                    EXPECT_EQ(qor::GetIProperty(&f, prop), value)
                        << name.toStdString() << " " << prop.toStdString();
            }
        }
        // Every checked menu item mirrors its button.
        const Form& f = *h.form;
        // Compared after all rows, also those that touch neither control, so an action that
        // refreshes only one of the pair is caught.
        EXPECT_EQ(f.miEnable->isChecked(), f.BEnable->isChecked());
        EXPECT_EQ(f.miFrame->isChecked(), f.BFrame->isChecked());
        // Focus and background each have one button but two menu items, in the caption and the
        // text menu. Both items must follow the button whichever type is selected.
        EXPECT_EQ(f.miCaptionFocus->isChecked(), f.BFocus->isChecked());
        EXPECT_EQ(f.miTextFocus->isChecked(), f.BFocus->isChecked());
        EXPECT_EQ(f.miCaptionBack->isChecked(), f.BBack->isChecked());
        EXPECT_EQ(f.miTextBack->isChecked(), f.BBack->isChecked());
    }
}

// The caption menu and the group menu share captions but act on different properties: the first
// aligns text inside each field, the second moves the fields. The test fires both on one selection
// to keep them from being wired to each other.
TEST(Inspector, AlignmentItemsOfTheCaptionMenuLeaveThePositionsAlone) {
    InspectorHarness h;
    for (const QString name : {"F1", "F2"}) {
        h.field(name).CreateInteger("Type", 0);
        h.field(name).CreateInteger("Left", name == "F1" ? 10 : 50);
        // Differing tops, like the differing lefts, are what make a wrongly moved field show.
        h.field(name).CreateInteger("Top", name == "F1" ? 1 : 2);
    }
    h.select({"F1", "F2"});
    MenuItem(h.form->CaptionMenu, "по левому краю")->trigger();
    MenuItem(h.form->CaptionMenu, "по верхнему краю")->trigger();
    // F2 is the field to watch: had the caption item moved the fields, it would hold F1's 10 here.
    EXPECT_EQ(h.doc.GetDocFld("F2")->GetInteger("Left", 0), 50);
    EXPECT_EQ(h.doc.GetDocFld("F2")->GetInteger("Top", 0), 2);
    // The item did act, but on the text: VAlign is now 0, where an absent property would read as
    // -1.
    EXPECT_EQ(h.doc.GetDocFld("F2")->GetInteger("VAlign", -1), 0);
    // The group menu's items of the same captions apply the first field's edges to all.
    MenuItem(h.form->GroupMenu, "по левому краю")->trigger();
    MenuItem(h.form->GroupMenu, "по верхнему краю")->trigger();
    // F1 was selected first, so F2 takes over its 10 and, below, its Top of 1.
    EXPECT_EQ(h.doc.GetDocFld("F2")->GetInteger("Left", 0), 10);
    EXPECT_EQ(h.doc.GetDocFld("F2")->GetInteger("Top", 0), 1);
}
