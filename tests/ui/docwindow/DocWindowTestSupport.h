// What the document window tests share: a private work and program folder with the field-description
// tables of a kind, small document models of the tests' own and a window class whose fill-mode choice
// and recalculation command the test sets.
#pragma once

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/ui/ExtLabelVar.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/StoredPath.h"
#include "support/TreeTestSupport.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QStackedWidget>

#include <initializer_list>
#include <map>
#include <utility>

namespace docwindow_test {

using namespace Qt::Literals::StringLiterals;

class TestItem : public TArcAddition {
  public:
    explicit TestItem(TArcDocument* doc) : TArcAddition(doc, u"TestItem"_s) {
        goods = new TValue(u"tzFV31"_s, this, {u"FV31"_s});
    }
    TValue* goods;
};

// A document of the tests: one box FV2 and, for kinds with one, the rate-date value.
class TestDoc : public TArcDocument {
  public:
    explicit TestDoc(uint8_t kind) : TArcDocument(kind, u"TestDoc"_s) {
        state_ = dsCreating;
        sender = new TValue(u"tzFV2"_s, this, {u"FV2"_s});
        CreateRateDateValue();
        state_ = dsIdle;
    }
    TArcAddition* CreateItem() override { return new TestItem(this); }
    // The conversion gives the new document its fill mode, as the kinds' conversions do.
    void ConvertFromKind0(const TConvertRequest&) override {
        ++conversions;
        TypeValue()->SetText(u"1"_s);
    }
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    void addItem() { items_.push_back(CreateItem()); }
    int LoadDocument(TArchivModule* module, int16_t desc, bool copy) override {
        SetCurrentItem(ItemCount());
        if (failLoad)
            throw rtl::Exception(u"load failed"_s);
        return TArcDocument::LoadDocument(module, desc, copy);
    }
    bool failLoad = false;
    TValue* sender;
    int conversions = 0;
};

// A window class of the tests: its fill-mode choice and its F5 command are the test's.
class TestForm : public TDocShowForm {
  public:
    explicit TestForm(int mode) : TDocShowForm(nullptr, u"TestForm"_s), mode_(mode) {
        auto* pages = new QStackedWidget(this);
        pages->addWidget(new QWidget(pages));
        box = new TExtLabelVar(pages->widget(0));
        box->setObjectName(u"dbeFV2"_s);
        auto* menu = new QMenuBar(this);
        recalc = menu->addAction(u"Пересчет"_s);
        recalc->setShortcut(QKeySequence(Qt::Key_F5));
        QObject::connect(recalc, &QAction::triggered, [this] { ++recalcs; });
    }
    void ChooseFillMode(QObject*) override {
        ++chosen;
        SetFillMode(mode_);
    }
    TExtLabelVar* box;
    QAction* recalc;
    int recalcs = 0;
    int chosen = 0;

  private:
    int mode_;
};

// Gives a table of the tests its index tags, each a tag name and its key expression.
inline void tagTable(const std::string& path, std::initializer_list<std::pair<const char*, const char*>> tags) {
    sx_Use(path, "TAGTABLE", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const auto& [tag, key] : tags)
        sx_IndexTag({}, tag, key, 0, false, {});
    sx_Close();
}

// Work folder and program folder in one temporary folder, with the field-description table of each
// kind asked for (a FIELD tag, one fill-mode column) and the standard archive slots.
class Folders {
  public:
    Folders() {
        WorkDir = StoredFolder(dir.folder());
        ProgramDir = WorkDir;
        QDir(dir.folder()).mkpath(u"DBF"_s);
        DbfDir = WorkDir + u"DBF\\"_s;
        ArchiveFolderPath = WorkDir;
        SharedFolderPath = WorkDir;
        ArchiveSlots().ClearSlots();
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
    }
    void describe(int kind) {
        static const std::map<int, std::string> names{{7, "VARDKD.DBF"},  {14, "VARKTS.DBF"},
                                                      {21, "VARDTS.DBF"}, {42, "VARKAR.DBF"},
                                                      {84, "VARPAS.DBF"}, {98, "VARPLT.DBF"}};
        const std::string path = dir.path() + "/DBF/" + names.at(kind);
        treetest::makeTable(path, {{"FIELD", 'C', 10, 0}, {"VISNUM", 'C', 6, 0}, {"MOD_1", 'N', 4, 0}},
                            {{u"FV2"_s, u"2"_s, u"1"_s}});
        tagTable(path, {{"FIELD", "FIELD"}});
        for (int t = 1; t <= 7; ++t) {
            TArchSlot slot;
            if (ArchiveSlots().GetSlot(kind + t - 1, slot) && !slot.WorkTable.isEmpty())
                treetest::makeTable(dir.path() + "/" + slot.WorkTable.toStdString(), {{"FKOD_ARC", 'C', 6, 0}}, {});
        }
    }
    // The working table of slot t of a kind, with one record.
    std::string workTable(int kind, int t) {
        TArchSlot slot;
        ArchiveSlots().GetSlot(kind + t - 1, slot);
        const std::string path = dir.path() + "/" + slot.WorkTable.toStdString();
        treetest::makeTable(path, {{"FKOD_ARC", 'C', 6, 0}}, {{u"000001"_s}});
        return path;
    }
    static int records(const std::string& path) {
        const int area = sx_Use(path, "COUNTREC", xbase::kOpenShared, xbase::kDriverCdx);
        const int n = int(sx_RecCount());
        sx_Close();
        (void)area;
        return n;
    }
    treetest::TempDir dir;
};

}  // namespace docwindow_test
