// The viewer window over real bases of the direct manager, its class loaded from the package the center's
// [DBPacks] names: a base added from the pop-up and set up in the manager's dialog, set up again with
// "Настроить", the index preparation window of an interactive base, and the demo's reference books.
#include "WindowSupport.h"

#include "framework/dbmanager/DemoSupport.h"
#include "framework/dbmanager/FAddAlias.h"
#include "framework/dbmanager/FIndexPrepareProgress.h"
#include "framework/dbmanager/FSelDirectApolloDB.h"
#include "framework/dbmanager/UQorApolloDBManDirect.h"
#include "framework/gridviews/dxDBGrid.h"
#include "platform/vcl/FolderEdit.h"

#include "support/FormScript.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

class DirectViewer : public viewertest::ViewerWindow {
  protected:
    DirectViewer() {
        Write(u"Profiles/direct.eda"_s,
              "[Root]\nDBManClass=TQorApolloDBManDirect\nDocProfil=gtd\nProfilDir=" + Folder() + "\n");
    }
    // The center's settings with the bases given and the direct manager's package.
    void CenterWith(const QString& aliases) {
        Write(u"dbcenter.ini"_s, "[Init]\nProfilDir=Profiles\n[DBPacks]\n" DIRECT_MANAGER_PACKAGE "=\n[Aliases]\n" +
                                     aliases);
    }
    // A base of the direct manager over the fixture's folders.
    void DirectBase(const QString& alias) {
        Write("Profiles/" + alias + ".edd",
              "[Root]\nDBManClass=TQorApolloDBManDirect\nDocProfil=gtd\nProfilDir=" + Folder() +
                  "\nDatabaseName=" + QString::fromStdString(base.data()) +
                  "\nWorkDirPath=" + QString::fromStdString(base.work()) + "\n");
    }
};

TEST_F(DirectViewer, ABaseAddedFromThePopupIsSetUpInTheManagersDialogAndAgainWithSetUp) {
    CenterWith(u"Base1=\n"_s);
    TDocViewForm& v = Window();
    const QString data = QString::fromStdString(base.data());
    QString state, dataAgain;
    bool okEnabled = false;
    form_script::FormScript user;
    user.act([](QDialog& d) {
            auto& form = dynamic_cast<TAddAliasForm&>(d);
            for (int i = 0; i < form.LVProfiles->count(); ++i)
                if (form.LVProfiles->item(i)->text() == u"direct"_s)
                    form.LVProfiles->setCurrentRow(i);
            form.AliasNameEd->setText(u"Direct"_s);
            form.OkBtn->click();
        })
        .act([&](QDialog& d) {
            auto& form = dynamic_cast<TSelDirectApolloDBForm&>(d);
            form.SetDataDir(data);
            form.DefWorkDirEd->click();
            form.WorkDirEd->setText(QString::fromStdString(base.work()));
            state = form.CorDirLabel->text();
            okEnabled = form.OkBtn->isEnabled();
            form.OkBtn->click();
        });
    Popup(QString());
    v.OpenConfigLBtn->trigger();
    EXPECT_TRUE(state.startsWith(u"Присутствуют таблицы "_s)) << state.toStdString();
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(Banks(), (QStringList{u"Base1"_s, u"Direct"_s}));
    ASSERT_NE(dynamic_cast<TQorApolloDBManDirect*>(v.Manager()), nullptr);
    ASSERT_NE(v.Queryes(), nullptr);
    ASSERT_NE(v.Queryes()->MasterQuery, nullptr);
    EXPECT_EQ(v.Queryes()->MasterQuery->GetName(), u"DECL"_s);
    EXPECT_EQ(v.Queryes()->MasterQuery->Count(), 3);

    user.act([&](QDialog& d) {
        auto& form = dynamic_cast<TSelDirectApolloDBForm&>(d);
        dataAgain = form.GetDataDir();
        form.CancelBtn->click();
    });
    Popup(u"Direct"_s);
    v.EditDocBanksBtn->trigger();
    ASSERT_EQ(user.asked().size(), 3u);
    EXPECT_EQ(user.asked()[2].sort, u"SelDirectApolloDBForm"_s);
    EXPECT_EQ(QDir(dataAgain).canonicalPath(), QDir(data).canonicalPath());
    // Cancelled, the open base stays as it was.
    EXPECT_NE(v.Queryes(), nullptr);
}

TEST_F(DirectViewer, AnInteractiveBaseShowsTheIndexPreparationAsItOpens) {
    CenterWith(u"Direct=\n"_s);
    DirectBase(u"Direct"_s);
    DocProfile(Profile({}, u"InterActive=1\n"_s));
    TDocViewForm& v = Window();
    QStringList seen;
    QObject::connect(v.ProgressIt, &QProgressBar::valueChanged, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TIndexPrepareProgressForm*>(top); form && form->isVisible())
                seen << form->windowTitle() + u": "_s + form->Label1->text();
    });
    Select(u"Direct"_s);
    ASSERT_NE(v.Queryes(), nullptr);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen[0], u"Подготовка базы данных: Идет подготовка индексов к таблице decl.dbf"_s);
    // The window goes once the base is prepared.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TIndexPrepareProgressForm*>(top) && top->isVisible());
}

TEST(DirectViewerDemo, TheDemosReferenceBooksOpenOnTheCountries) {
    const QString folder = dbtest::demoWithManager();
    ASSERT_FALSE(folder.isEmpty()) << testsupport::madeDemoFolder().error;
    qOrAliasManager = std::make_unique<TqOrAliasManager>();
    rtl::ScriptedQuestioner questions;
    {
        TDocViewForm v(nullptr, folder + u"qOrView"_s);
        v.resize(1000, 700);
        v.show();
        v.Timer1->stop();
        for (int i = 0; i < v.DocBanksBar->count(); ++i)
            if (v.DocBanksBar->item(i)->text() == u"Справочники"_s)
                v.DocBanksBar->setCurrentRow(i);
        QCoreApplication::processEvents();
        ASSERT_NE(v.Queryes(), nullptr);
        TQorTable& countries = v.Queryes()->MasterQuery->Table;
        EXPECT_EQ(countries.GetName(), u"OKSMT"_s);
        EXPECT_GT(countries.Count(), 200);
        EXPECT_EQ(v.MasterSource->dataset(), countries.GetDataSet());
        QStringList captions;
        for (const TdxDBGridColumn* c : v.MasterGrid->ShownColumns())
            captions << c->Caption();
        EXPECT_EQ(captions, (QStringList{u"Код"_s, u"Буквенный код"_s, u"Наименование"_s}));
        ASSERT_TRUE(countries.Locate(u"KOD"_s, u"643"_s, 0));
        EXPECT_EQ(countries.FieldByName(u"ALFA2"_s).asString(), u"RU"_s);
        v.close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qOrAliasManager.reset();
}

}  // namespace
