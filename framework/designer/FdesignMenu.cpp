// The designer window's pop-up menu and the menu functions by name, for the menu, scripts and callers.
#include "framework/designer/Fdesign.h"

#include "framework/designer/PageTabs.h"

#include "framework/document/Uunibut.h"
#include "framework/values/CompareNames.h"
#include "framework/values/Uvar.h"

#include "platform/rtl/Exceptions.h"

#include <QLineEdit>
#include <QMenu>

namespace {

// Both lookups by name, RunMenuItem and SetMenuItem, end here when nothing matches, so a misspelt
// name in a script or a caller comes back as an exception and is not silently ignored.
[[noreturn]] void UnknownMenuItem(const QString& Name) {
    throw rtl::Exception(QStringLiteral("Неизвестный пункт меню \"%1\"").arg(Name));
}

}  // namespace

// A member pointer needs an object, so it cannot turn into std::function<void()> by itself. This
// overload binds it to the window in a lambda and passes that to the overload below, which does
// the work.
QAction* TDesignForm::AddMenuItem(QMenu& menu, const QString& caption, void (TDesignForm::*run)()) {
    return AddMenuItem(menu, caption, [this, run] { (this->*run)(); });
}

// The item belongs to the menu; the returned pointer is only for keeping in functions_, and
// callers with nothing to show or hide later drop it.
QAction* TDesignForm::AddMenuItem(QMenu& menu, const QString& caption, std::function<void()> run) {
    QAction* item = menu.addAction(caption);
    // The window is the context object of the connection, so Qt drops the connection when the
    // window is destroyed and the captured pointer is not used after that.
    connect(item, &QAction::triggered, this, std::move(run));
    return item;
}

// Builds the menu and the name table in one pass: each table entry adds its own menu item while
// the braced list is evaluated, and C++ evaluates such a list from left to right, so the order of
// entries is also the order of items in a submenu. The tool-bar buttons have to exist before this
// runs, because the table copies their pointers; a button created later would leave a stale
// pointer in its entry.
void TDesignForm::CreateMenu() {
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    QMenu* document = PopupMenu->addMenu(QStringLiteral("Документ"));
    QMenu* page = PopupMenu->addMenu(QStringLiteral("Страница"));
    QMenu* styles = PopupMenu->addMenu(QStringLiteral("Стили"));
    // Name, function, menu item and tool-bar button; the last two are what SetMenuItem shows or hides.
    functions_ = {
        {"NewDoc", &TDesignForm::NewDoc,
         AddMenuItem(*document, QStringLiteral("Новый"), &TDesignForm::NewDoc), nullptr},
        {"OpenDoc", &TDesignForm::OpenDoc,
         AddMenuItem(*document, QStringLiteral("Открыть..."), &TDesignForm::OpenDoc), btnOpen},
        {"SaveDoc", &TDesignForm::SaveDoc,
         AddMenuItem(*document, QStringLiteral("Сохранить..."), &TDesignForm::SaveDoc), btnSave},
        {"UpdateFile", &TDesignForm::UpdateFile,
         AddMenuItem(*document, QStringLiteral("Файл различий..."), &TDesignForm::UpdateFile), nullptr},
        {"DocProperties", &TDesignForm::DocProperties,
         AddMenuItem(*document, QStringLiteral("Свойства..."), &TDesignForm::DocProperties), nullptr},
        {"PrinterSetUp", &TDesignForm::PrinterSetUp,
         AddMenuItem(*document, QStringLiteral("Установка принтера..."), &TDesignForm::PrinterSetUp),
         btnPrinterSetUp},
        {"PrintDoc", &TDesignForm::PrintDoc,
         AddMenuItem(*document, QStringLiteral("Печать..."), &TDesignForm::PrintDoc), btnPrint},
        {"AddPage", &TDesignForm::PageAdd,
         AddMenuItem(*page, QStringLiteral("Добавить"), &TDesignForm::PageAdd), btnAddPage},
        {"SubPage", &TDesignForm::PageSub,
         AddMenuItem(*page, QStringLiteral("Удалить"), &TDesignForm::PageSub), btnSubPage},
        {"PageProperties", &TDesignForm::PageProperties,
         AddMenuItem(*page, QStringLiteral("Свойства..."), &TDesignForm::PageProperties), nullptr},
        {"ExchangeNext", &TDesignForm::ExchangeNext,
         AddMenuItem(*page, QStringLiteral("Переместить вперед"), &TDesignForm::ExchangeNext),
         btnExchangeNext},
        {"ExchangePrev", &TDesignForm::ExchangePrev,
         AddMenuItem(*page, QStringLiteral("Переместить назад"), &TDesignForm::ExchangePrev),
         btnExchangePrev},
        {"Recalc", &TDesignForm::Recalc,
         AddMenuItem(*page, QStringLiteral("Пересчитать"), &TDesignForm::Recalc), nullptr},
        {"PrintPage", &TDesignForm::PrintPage,
         AddMenuItem(*page, QStringLiteral("Печать страницы"), &TDesignForm::PrintPage), nullptr},
        {"Settings", &TDesignForm::SetUp,
         AddMenuItem(*PopupMenu, QStringLiteral("Настройки"), &TDesignForm::SetUp), nullptr},
        {"Exit", &TDesignForm::CloseForm,
         AddMenuItem(*PopupMenu, QStringLiteral("Выход"), &TDesignForm::CloseForm), nullptr},
    };
    // From here on the items are not entered in functions_. They work from the menu, but
    // RunMenuItem and SetMenuItem do not find them there. The picture items pass lambdas because
    // SaveDocTo needs the kind as an argument: 0, 1 or 2, in the order of kPictureExtensions.
    QMenu* pictures = document->addMenu(QStringLiteral("Сохранить как"));
    AddMenuItem(*pictures, QStringLiteral("BMP"), [this] { SaveDocTo(0); });
    AddMenuItem(*pictures, QStringLiteral("GIF"), [this] { SaveDocTo(1); });
    AddMenuItem(*pictures, QStringLiteral("JPG"), [this] { SaveDocTo(2); });
    document->addSeparator();
    AddMenuItem(*document, QStringLiteral("Список ресурсов..."), &TDesignForm::RequestResources);
    AddMenuItem(*document, QStringLiteral("Сформировать ссылки"), &TDesignForm::MakeResources);
    AddMenuItem(*document, QStringLiteral("Загрузить ссылки..."), &TDesignForm::LoadResources);
    AddMenuItem(*document, QStringLiteral("Выгрузить ссылки..."), &TDesignForm::SaveResources);
    document->addSeparator();
    AddMenuItem(*document, QStringLiteral("Интернет-обновление"), &TDesignForm::InternetUpdate);
    AddMenuItem(*document, QStringLiteral("@-Путь..."), &TDesignForm::LoadByPath);
    AddMenuItem(*page, QStringLiteral("Сохранить как..."), &TDesignForm::SavePageAs);
    AddMenuItem(*styles, QStringLiteral("Открыть..."), &TDesignForm::OpenStyles);
    AddMenuItem(*styles, QStringLiteral("Сохранить..."), &TDesignForm::SaveStyles);
}

// The first entry whose name matches is run directly through its member pointer, not through its
// menu item, so a function hidden by SetMenuItem can still be called by name.
void TDesignForm::RunMenuItem(const QString& Name) {
    for (const MenuFunction& f : functions_) {
        if (CompareNames(Name, QLatin1String(f.name))) {
            (this->*f.run)();
            return;
        }
    }
    UnknownMenuItem(Name);
}

// Names of window parts that have no entry in functions_ are tried first, one by one; what is left
// is looked up in the table. A new name for a part must therefore be handled before the loop, or
// it ends in the exception.
void TDesignForm::SetMenuItem(const QString& Name, bool Visible) {
    const auto is = [&](const char* name) { return CompareNames(Name, QLatin1String(name)); };
    // Only the bar as a whole is switched. A button that was hidden by its own name stays hidden
    // when the bar comes back.
    if (is("All"))
        return ToolBar->setVisible(Visible);
    if (is("Minimize") || is("Maximize")) {
        const Qt::WindowType hint =
            is("Minimize") ? Qt::WindowMinimizeButtonHint : Qt::WindowMaximizeButtonHint;
        // A window whose flags change is hidden by the toolkit; it shows again as it was.
        const bool shown = isVisible();
        setWindowFlag(hint, Visible);
        // A window that was not on the screen stays off it, so a caller may set the flags before
        // the first show.
        if (shown)
            show();
        return;
    }
    if (is("Menu"))
        return btnPopup->setVisible(Visible);
    // The history's buttons go whatever is asked.
    if (is("Prev"))
        return btnPrev->hide();
    if (is("Next"))
        return btnNext->hide();
    // The name is accepted and does nothing; without this line it would reach UnknownMenuItem and
    // throw.
    if (is("Scroll"))
        return;
    // The name stands for two controls, which appear and disappear together.
    if (is("ComboBox")) {
        EDocName->setVisible(Visible);
        ScrDocs->setVisible(Visible);
        return;
    }
    if (is("Design"))
        return btnDesign->setVisible(Visible);
    if (is("Lock"))
        return btnLock->setVisible(Visible);
    if (is("Demo"))
        return btnDemo->setVisible(Visible);
    // The exchanges and the difference file have no item of their own to show or hide.
    for (const MenuFunction& f : functions_) {
        // A name skipped here matches no other entry, so the loop runs out and the call ends in
        // the exception, although RunMenuItem accepts the same name.
        if (!CompareNames(Name, QLatin1String(f.name)) || is("UpdateFile") || is("ExchangeNext") ||
            is("ExchangePrev"))
            continue;
        f.item->setVisible(Visible);
        // Every entry has a menu item, but many have no button: "OpenDoc" switches its item and
        // btnOpen, "NewDoc" only its item.
        if (f.button)
            f.button->setVisible(Visible);
        return;
    }
    UnknownMenuItem(Name);
}

// Answers the script engine's call for a function by name. "Self" is the only one known here and
// gives the window's id_ as an integer, in a new value that the caller owns; another name throws.
// The stack is not read, so arguments have no effect.
std::unique_ptr<TVarValue> TDesignForm::QorEngineFunction(TQorEngine&, const QString& Name, TVarStack&) {
    if (!CompareNames(Name, QStringLiteral("Self")))
        throw rtl::Exception(QStringLiteral("Неизвестная функция \"%1\"").arg(Name));
    auto self = std::make_unique<TVarValue>(typInteger);
    self->WAsInteger(id_);
    return self;
}
