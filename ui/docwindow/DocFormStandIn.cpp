#include "ui/docwindow/DocFormStandIn.h"

#include "core/data/Souz.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/Status.h"
#include "model/tree/Value.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TDocFormStandIn::TDocFormStandIn(const QString& className, QWidget* parent)
    : TDocShowForm(parent, className) {
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    // The common commands go into these menus and this toolbar.
    auto* menu = new QMenuBar(this);
    menu->setObjectName(u"MainMenu"_s);
    menu->addMenu(u"&Документ"_s)->setObjectName(u"mnuSys"_s);
    menu->addMenu(u"&Графа"_s)->setObjectName(u"mnuGraph"_s);
    layout->setMenuBar(menu);
    auto* row = new QHBoxLayout;
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"SpeedBar"_s);
    row->addWidget(bar);
    auto* notebook = new QStackedWidget(this);
    notebook->setObjectName(u"nbPages"_s);
    auto* scroll = new QScrollArea(notebook);
    scroll->setObjectName(u"sbPage0"_s);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    page->setObjectName(u"pgBoxes"_s);
    boxes_ = new QGridLayout(page);
    boxes_->setColumnStretch(2, 1);
    scroll->setWidget(page);
    notebook->addWidget(scroll);
    row->addWidget(notebook, 1);
    layout->addLayout(row, 1);
    layout->addWidget(FStatusBar);
}

void TDocFormStandIn::addBoxes(TGraphParent* node, int& row) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        TGraphParent* child = node->Child(i);
        auto* value = dynamic_cast<TValue*>(child);
        if (value && !value->StoredFieldName().isEmpty()) {
            const QString name = u"dbe"_s + value->StoredFieldName();
            if (findChild<QObject*>(name))
                continue;
            auto* box = new QLabel(value->GetBoxNumber(), boxes_->parentWidget());
            auto* caption = new QLabel(value->GetCaption().isEmpty() ? value->StoredFieldName()
                                                                      : value->GetCaption(),
                                       boxes_->parentWidget());
            auto* label = new TExtLabelVar(boxes_->parentWidget());
            label->setObjectName(name);
            label->SetAutoSize(false);
            label->SetBorder(true);
            label->setMinimumHeight(20);
            boxes_->addWidget(box, row, 0);
            boxes_->addWidget(caption, row, 1);
            boxes_->addWidget(label, row, 2);
            ++row;
        }
        addBoxes(child, row);
    }
}

void TDocFormStandIn::BindDocument(TArcDocSetOrOne* document) {
    int row = boxes_->rowCount();
    if (TArcDocument* current = dynamic_cast<TArcDocSet*>(document)
                                    ? static_cast<TArcDocSet*>(document)->CurrentDocument()
                                    : dynamic_cast<TArcDocument*>(document))
        addBoxes(current, row);
    boxes_->setRowStretch(row, 1);
    TDocShowForm::BindDocument(document);
}

void TDocFormStandIn::ChooseFillMode(QObject*) {
    int mode = 1;
    if (FFieldDescTable->active())
        for (int i = 0; i < FFieldDescTable->fieldCount(); ++i) {
            const QString name = FFieldDescTable->field(i)->fieldName();
            if (name.startsWith(u"MOD_"_s, Qt::CaseInsensitive) && name.mid(4).toInt() > 0) {
                mode = name.mid(4).toInt();
                break;
            }
        }
    SetFillMode(mode);
}
