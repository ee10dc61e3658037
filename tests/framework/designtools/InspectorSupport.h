// The property inspector on the selection aggregate of a page, as the design tool drives it: OnFieldChange
// recorded and committed into the selected fields. After each commit the recorder puts a mark on the
// aggregate ("Marker", and "Type" 99), so a console refresh after the notice shows "№99" and a grid
// refresh a row "Marker": that is how a test reads the console and grid flags of a notice.
#pragma once

#include "framework/designtools/Fprpctrl.h"
#include "framework/designtools/Uagr.h"

#include <QLabel>
#include <QMenu>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct Notice {
    QStringList names;
    bool panels = false, list = false;
    bool operator==(const Notice&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Notice& n) {
    return out << n.names.join(',').toStdString() << " P" << n.panels << " L" << n.list;
}

class InspectorHarness {
  public:
    QWidget parent;
    TPropertyControlForm* form = new TPropertyControlForm(&parent);
    qor::TDoc doc;
    qor::TSelection selection;
    qor::TAgregator agr;
    std::vector<QStringList> told;
    bool marking = false;

    InspectorHarness() {
        agr.SetDoc(&doc);
        agr.SetSelection(&selection);
        form->OnFieldChange = [this](QObject*, const QStringList& names) {
            told.push_back(names);
            agr.Commit(names);
            if (marking) {
                agr.CreateInteger("Marker", 1);
                agr.CreateInteger("Type", 99);
            }
        };
        form->OnAllRight = [this](QObject* s) { agr.AllRight(s); };
        form->OnAllDown = [this](QObject* s) { agr.AllDown(s); };
        form->OnAllHC = [this](QObject* s) { agr.AllHC(s); };
        form->OnAllVC = [this](QObject* s) { agr.AllVC(s); };
        form->OnAllHEq = [this](QObject* s) { agr.AllHEq(s); };
        form->OnAllVEq = [this](QObject* s) { agr.AllVEq(s); };
        parent.resize(300, 600);
        parent.show();
    }

    qor::TDocFld& field(const QString& name) { return *doc.GetDocFlds(doc.cmdHCDF(name, -1)); }
    // The fields selected in that order, and the inspector on their aggregate.
    void select(const QStringList& names) {
        selection.clear();
        for (const QString& n : names)
            selection.add(n);
        agr.Select();
        form->SetFld(&agr);
    }
    // The one notice of an action with its flags read from the marks; nullopt when there was none.
    std::optional<Notice> notice() const {
        if (told.empty())
            return std::nullopt;
        EXPECT_EQ(told.size(), 1u);
        bool listed = false;
        for (int r = 0; r < form->PrpGrid->rowCount(); ++r)
            listed = listed || (form->PrpGrid->item(r, 0) && form->PrpGrid->item(r, 0)->text() == "Marker");
        return Notice{told.back(), form->LType->text() == "№99", listed};
    }
};

inline QAction* MenuItem(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            return a;
    ADD_FAILURE() << "No menu item " << caption.toStdString();
    return nullptr;
}

inline QStringList Captions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}
