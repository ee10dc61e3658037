// A document template for folders built by it: the root "Decl" (template RootT, properties Number and
// Count) prescribes the collection Goods (GoodsT, shown embedded in a pop-up) and the folder Notes
// (NoteT); Goods' items (ItemT) have Code, Name and Kind. Named paths: RootT's G stands for \Goods,
// GoodsT's First for \0.
#pragma once

#include "framework/folders/UQorDocTemplate.h"

namespace foldertest {

using namespace qor;

inline void page(TQorDocTemplate& t, const QString& name, int type, const QList<TTemplPropInfo>& props) {
    if (t.GetTemplsList() == QStringList{QString()})
        t.Doc.cmdHRDP(0, name);  // the new template's unnamed page
    else if (!t.GetTemplsList().contains(name))
        t.Doc.cmdCDP(name);
    t.SetCurFolderTemplByName(name);
    TQorFolderTemplateDynamic* d = t.GetCurFolderTempl();
    TTemplFolderInfo info;
    info.Name = name;
    info.FolderNameCaption = name + QStringLiteral(" caption");
    info.FolderType = type;
    d->SetTemplFolderInfo(info);
    TTemplPropsInfo p;
    p.Items.assign(props.begin(), props.end());
    d->SetTemplPropsInfo(p);
}

inline void buildTemplate(TQorDocTemplate& t, const QString& rootName = QStringLiteral("Decl")) {
    TTemplDocInfo doc;
    doc.RootName = rootName;
    doc.RootCaption = QStringLiteral("Декларация");
    doc.RootTemplate = QStringLiteral("RootT");
    t.SetTemplDocInfo(doc);

    page(t, "RootT", 0, {{"Number", typString, ""}, {"Count", typInteger, ""}});
    TTemplSubsInfo subs;
    subs.Items.push_back({"Goods", "Товары", "GoodsT", ecvEmbedCol, "Emb", true, "Number", 200, 100});
    subs.Items.push_back({"Notes", "Заметки", "NoteT", ecvGridCard, "", false, "", 0, 0});
    t.GetCurFolderTempl()->SetTemplSubsInfo(subs);
    t.GetCurFolderTempl()->SetTemplPaths({"G=\\Goods"});

    page(t, "GoodsT", 1, {});
    TTemplColInfo col;
    col.ColItemType = QStringLiteral("ItemT");
    col.Columns = QStringList{"Code", "Name"};
    col.GridProps.Items = {{"Code", "Код", 40}, {"Name", "Наименование", 80}};
    t.GetCurFolderTempl()->SetTemplColInfo(col);
    t.GetCurFolderTempl()->SetTemplPaths({"First=\\0"});

    page(t, "ItemT", 0, {{"Code", typInteger, ""}, {"Name", typString, ""}, {"Kind", typString, ""}});
    page(t, "NoteT", 0, {{"Text", typString, ""}, {"Weight", typFloat, ""}, {"Due", typDateTime, ""}});
}

}  // namespace foldertest
