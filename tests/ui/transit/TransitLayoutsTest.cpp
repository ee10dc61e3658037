// The layouts of the transit and register windows against their models: every box control of a window
// ("dbe" + a field) has a value of its document bound to that field, in the header or in a goods item, so
// that no box stays empty for a name the model does not know.
#include "RegisterFixture.h"
#include "model/transit/DkdMainInternal.h"
#include "ui/transit/DkdView.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class TransitLayoutsTest : public transittest::RegisterFixture<TfrmPril6, TPril6Internal> {};

template <class Window, class Doc>
QStringList boxesWithoutValue(int kind) {
    Window form;
    form.FDocKind = kind;
    form.PrepareForm();
    Doc doc;
    QStringList missing;
    for (QWidget* w : form.template findChildren<QWidget*>()) {
        const QString field = w->objectName().startsWith(u"dbe"_s) ? w->objectName().mid(3) : QString();
        if (!field.isEmpty() && !doc.FindHeaderValue(field, 5) && !doc.CurrentItem()->FindValue(field, 5))
            missing << w->objectName();
    }
    return missing;
}

TEST_F(TransitLayoutsTest, EveryBoxControlOfAWindowHasItsValueInTheModel) {
    // The cargo declaration's box 50, which the transit declaration takes, keeps no INN of its own.
    EXPECT_EQ((boxesWithoutValue<TfrmDkdView, TDkdMainInternal>(7)), QStringList{u"dbeFV50_INN"_s});
    EXPECT_EQ((boxesWithoutValue<TfrmPril6, TPril6Internal>(63)), QStringList());
    EXPECT_EQ((boxesWithoutValue<TfrmTIRView, TTirInternal>(56)), QStringList());
    EXPECT_EQ((boxesWithoutValue<TfrmTIR6, TTir6Internal>(49)), QStringList());
    EXPECT_EQ((boxesWithoutValue<TfrmPril8, TPril8Internal>(70)), QStringList());
}

}  // namespace
