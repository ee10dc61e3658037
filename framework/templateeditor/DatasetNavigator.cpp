/*
 * Builds a row of tool buttons and turns each click into one call on the attached dataset. The
 * constructor binds a button to its TNavigateBtn value, and that value both indexes the tables of
 * names, glyphs and hints and picks the case in BtnClick. A std::exception thrown by the dataset
 * ends in a dialog, so it does not pass into Qt's event loop.
 */
#include "framework/templateeditor/DatasetNavigator.h"

#include "platform/vcl/CustomDataset.h"
#include "platform/vcl/ExceptionDialog.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace qor {

TDBNavigator::TDBNavigator(QWidget* parent, std::initializer_list<TNavigateBtn> shown) : QWidget(parent) {
    // The three tables are indexed by the enum value, so their order must follow TNavigateBtn:
    // nbInsert is 4 and takes "+" from glyphs[4]. A new enum value needs an entry in each table.
    static const char* const names[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",  "nbInsert",
                                        "nbDelete", "nbEdit",  "nbPost", "nbCancel"};
    static const char* const glyphs[] = {"|<", "<", ">", ">|", "+", "-", "^", "v", "x"};
    static const char* const hints[] = {"Первая запись",    "Предыдущая запись",   "Следующая запись",
                                        "Последняя запись", "Вставить запись",     "Удалить запись",
                                        "Изменить запись",  "Сохранить изменения", "Отменить изменения"};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (TNavigateBtn which : shown) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(names[which]));
        b->setText(QLatin1String(glyphs[which]));
        b->setToolTip(QString::fromUtf8(hints[which]));
        connect(b, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        layout->addWidget(b);
        buttons_[which] = b;
    }
    layout->addStretch();
}

void TDBNavigator::BtnClick(TNavigateBtn which) {
    // A QPointer reads as null once its object is destroyed, so a click after the dataset is gone
    // does nothing.
    if (!dataset_ || !dataset_->active())
        return;
    vcl::CustomDataset& d = *dataset_;
    try {
        switch (which) {
            case nbFirst:
                return d.first();
            case nbPrior:
                return d.prior();
            case nbNext:
                return d.next();
            case nbLast:
                return d.last();
            case nbInsert:
                return d.append();
            case nbDelete:
                return d.deleteRecord();
            case nbEdit:
                return d.edit();
            case nbPost:
                return d.post();
            case nbCancel:
                return d.cancel();
        }
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
    }
}

}  // namespace qor
