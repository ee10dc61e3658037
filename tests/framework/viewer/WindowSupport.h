// The viewer window on a program folder of the test's own: "dbcenter.ini" with the bases Base1, Base2
// (profiles in "Profiles", over the manager tests' tables and the rows table) and Bad (no profile), the
// type "gtd.eda" the add dialog offers, the document profile of the three queries in the base folder with
// DECL's blank "decl.ppd", the window shown offscreen, and the manager class the profiles name
// (registered by WindowSupport.cpp). Questions go to a scripted answerer.
#pragma once

#include "ViewerSupport.h"

#include "framework/common/UqOrAlias.h"
#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/UQorDBCenter.h"
#include "framework/viewer/UDocView.h"

#include "platform/rtl/Questions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>

using namespace Qt::Literals::StringLiterals;

namespace viewertest {

// The test manager whose preparation steps the progress once per query definition (and raises when its
// base profile says "PrepareFails=1"), whose complex search is there unless it says "TblSch=0", and that
// writes the searches it clears into its log.
class TViewerTestManager : public dbtest::TTestDBManager {
  public:
    explicit TViewerTestManager(const QString& file) : TTestDBManager(file) {
        ++Made;
        ++Alive;
    }
    ~TViewerTestManager() override { --Alive; }
    void InternalPrepareDB(const TNotifyEvent& progress) override {
        if (During)
            During();
        if (Key("PrepareFails") == "1")
            throw std::runtime_error("prepare");
        for (int i = 0; QueryDefs && i < QueryDefs->GetQueryesCount(); ++i)
            if (progress)
                progress(this);
    }
    bool IsTblSch() override { return Key("TblSch") != "0"; }
    void ClearLightSearch() override {
        Searches << "light";
        TTestDBManager::ClearLightSearch();
    }
    void ClearDBSearchForm() override {
        Searches << "tablo";
        TTestDBManager::ClearDBSearchForm();
    }
    bool Setup() override { return Key("SetupResult") != "0"; }

    QString Key(const char* key) const {
        return win::IniFile(BaseFileName).readString("Root", QString::fromLatin1(key), QString());
    }

    static inline int Made = 0;
    static inline int Alive = 0;
    static inline std::function<void()> During;
    static inline QStringList Searches;
};

class ViewerWindow : public DesignerFolders {
  protected:
    ViewerWindow() {
        qOrAliasManager = std::make_unique<TqOrAliasManager>();
        RowsTable(base);
        QDir().mkpath(Folder() + "Profiles");
        Center("");
        for (const char* alias : {"Base1", "Base2"})
            Edd(alias, "");
        Write("Profiles/gtd.eda", EddText(""));
        DocProfile(Profile());
        Document("decl.ppd", {{"", {{"FNUM", "?"}}}});
        TViewerTestManager::Made = 0;
        TViewerTestManager::Searches.clear();
    }
    ~ViewerWindow() override {
        Close();
        TViewerTestManager::During = {};
        FlagBPL = false;
        qOrAliasManager.reset();
    }

    // A settings file of the program folder, in its code page.
    void Write(const QString& name, const QString& text) const {
        dbtest::writeProfile((Folder() + name).toStdString(), text);
    }
    QString Folder() const { return QString::fromStdString(base.dir.path()) + u'/'; }
    QString Program() const { return Folder() + "qOrView"; }
    void Center(const QString& more) {
        Write("dbcenter.ini", "[Init]\nProfilDir=Profiles\n" + more + "[Aliases]\nBase1=\nBase2=\nBad=\n");
    }
    QString EddText(const QString& more) const {
        return "[Root]\nDBManClass=TViewerTestManager\nDocProfil=gtd\nProfilDir=" + Folder() +
               "\nDatabaseName=" + QString::fromStdString(base.data()) +
               "\nWorkDirPath=" + QString::fromStdString(base.work()) + "\n" + more;
    }
    void Edd(const QString& alias, const QString& more) {
        Write("Profiles/" + alias + ".edd", EddText(more));
    }
    void DocProfile(const QString& text) { base.writeDocProfile(text); }
    void Document(const QString& file, const std::vector<TestPage>& pages) {
        WriteDocument(Folder() + file, pages);
    }

    // The window made, sized and shown; its timer left alone.
    TDocViewForm& Window() {
        w = new TDocViewForm(nullptr, Program());
        w->resize(1000, 700);
        w->show();
        w->Timer1->stop();
        QCoreApplication::processEvents();
        return *w;
    }
    // Base1 open with ROWS, five records, as the master.
    TDocViewForm& OpenRows() {
        TDocViewForm& v = Window();
        Select(u"Base1"_s);
        v.AliasesCombo->setCurrentIndex(2);
        return v;
    }
    // Selects the side bar's item of that caption.
    void Select(const QString& alias) {
        for (int i = 0; i < w->DocBanksBar->count(); ++i)
            if (w->DocBanksBar->item(i)->text() == alias)
                w->DocBanksBar->setCurrentRow(i);
        QCoreApplication::processEvents();
    }
    QStringList Tabs() const {
        QStringList tabs;
        for (int i = 0; i < w->tsAliases->count(); ++i)
            tabs << w->tsAliases->tabText(i);
        return tabs;
    }
    void Close() {
        if (w)
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // DECL with its document, field captions and a sort order; GOODS and ROWS with captions; the
    // definitions' and the root's further keys.
    static QString Profile(const QString& goods = {}, const QString& queryesKeys = {},
                           const QString& rootKeys = {}) {
        return viewertest::Profile(
            u"caption=Декларации\nhint=Все декларации\nreport=decl.ppd\nprintmap=..\nfieldcaptions=..\n"
            "indexes=.."_s,
            u"caption=Товары\nhint=Товары декларации\n"_s + goods, u"caption=Строки"_s,
            u"[printmap.DECL.queryes.root.]\nNUM=FNUM\n[fieldcaptions.DECL.queryes.root.]\nNUM=Номер\n"
            "[indexes.DECL.queryes.root.]\nBYNUM=..\nBYNOTE=..\n[BYNUM.indexes.DECL.queryes.root.]\n"
            "sTagName=NUM\n[BYNOTE.indexes.DECL.queryes.root.]\nsTagName=NUM\nSortCaption=По примечанию\n"
            "UseInSort=1\n"_s,
            rootKeys, queryesKeys);
    }
    QString MasterNum() const { return w->Queryes()->MasterQuery->FieldByName(u"NUM"_s).asString(); }
    QStringList Asked() const { return dbtest::asked(questions); }
    // The pop-up over the side bar's item of that caption (none: below the items).
    void Popup(const QString& alias) {
        QPoint pos(5, w->DocBanksBar->viewport()->height() - 2);
        for (int i = 0; i < w->DocBanksBar->count(); ++i)
            if (w->DocBanksBar->item(i)->text() == alias)
                pos = w->DocBanksBar->visualItemRect(w->DocBanksBar->item(i)).center();
        emit w->DocBanksBar->customContextMenuRequested(pos);
    }
    QStringList Banks() const {
        QStringList banks;
        for (int i = 0; i < w->DocBanksBar->count(); ++i)
            banks << w->DocBanksBar->item(i)->text();
        return banks;
    }
    QStringList Aliases() const {
        QStringList list;
        w->Center().LoadDBAliases(list);
        return list;
    }
    static int First(QSplitter* s) { return s->sizes().value(0); }

    dbtest::Base base;
    rtl::ScriptedQuestioner questions;
    QPointer<TDocViewForm> w;
};

}  // namespace viewertest
