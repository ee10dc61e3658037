// The "Сервис" menu's goods assortment: the editor over the current goods item of the cargo declaration
// open in its editor window, saved into the working back table when the editor was saved.
#include "AssortmentCommand.h"

#include "model/boxes/GoodData.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "refdata/assortment/MyGlobal.h"
#include "ui/assortment/GoodInf.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/ShellHooks.h"

namespace {

void editCurrentAssortment() {
    QWidget* found = ShellHooks().FindDocumentWindow ? ShellHooks().FindDocumentWindow(0) : nullptr;
    auto* window = qobject_cast<TDocShowForm*>(found);
    auto* declaration = window ? dynamic_cast<TDclMainInternal*>(window->CurrentDocument()) : nullptr;
    auto* goods = declaration ? dynamic_cast<TAdditionList*>(declaration->CurrentItem()) : nullptr;
    if (!goods) {
        rtl::ask(rtl::DlgKind::Information, QString(),
                 QStringLiteral("Откройте декларацию, ассортимент товара которой нужно описать."), rtl::mbOK,
                 rtl::mrOk);
        return;
    }
    TMyGlobal& holder = ProgramMyGlobal();
    const int docCode = declaration->ArchNumber()->GetText().trimmed().toInt();
    const int goodsNum = goods->NumberValue() ? goods->NumberValue()->GetText().trimmed().toInt() : 0;
    holder.LoadTables(docCode, goodsNum);
    TfrmGoodInf editor(window, &holder);
    editor.GoodsItem = goods;
    editor.GoodsCode = goods->Good()->Code()->GetText();
    editor.AddCode = goods->Good()->CodeAdd()->GetText();
    editor.RefDir = holder.WorkDbfFolder;
    editor.UserDir = holder.WorkDir;
    editor.DocCode = docCode;
    editor.GoodsNum = goodsNum;
    vcl::execDialog(editor, {QStringLiteral("TfrmGoodInf"), editor.windowTitle(), {}, {}, {}, {}});
    if (editor.SaveDone)
        holder.SaveItems(docCode, goodsNum, editor.AssortmentChanged, editor.WidthsChanged);
}

}  // namespace

void InstallAssortmentCommand() {
    // The holder is there from the start, so the main window hands its folders to it when it is made.
    ProgramMyGlobal();
    ShellHooks().Commands.insert(QStringLiteral("mnuAssortmentClick"), [](QObject*) { editCurrentAssortment(); });
}
