// The write-off sum dialog: the payer captions in the order of the allowed codes, the list disabled for
// fewer than two codes, an unknown or blank code selecting the first, the caption, a sum outside the
// limits refused, and Cancel leaving the request as it was.
#include "ui/dialogs/GetSumm.h"

#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "ui/dialogs/PictureFields.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the request that both tests start from: a sum of 150 within limits 0 to 1000, with the
// codes and payer varied by the caller. The first test carries it through PrepareWriteOff into the
// window and back through TakeWriteOff without showing anything. The second presses the real
// buttons, then runs the whole exchange through EditPaymentSum with scripted answers.
TWriteOffRequest request(const QString& codes, QChar payer) {
    TWriteOffRequest r;
    r.Summa = 150;
    r.PayerCode = payer;
    r.UpperLimit = 1000;
    r.LowerLimit = 0;
    r.AllowedCodes = codes;
    r.OrderText = u"12 ОТ 01.02.2024"_s;
    return r;
}

TEST(GetSumm, PayersOfferedInTheAllowedOrder) {
    // Each character of codes is one row. In "294" the payer 8 is missing, so row 0 is selected,
    // and picking row 2 gives '4', the code of box 14. Two blanks count as two codes, so the list
    // stays enabled with empty captions, and picking a blank row yields '8' rather than the former
    // '9'.
    const struct {
        QString codes;
        QChar payer;
        QStringList items;
        int selected;
        bool enabled;
        int pick;
        QChar result;
    } cases[] = {
        {u"894"_s,
         u'9',
         {u"Гр.8 - получатель"_s, u"Гр.9 - контрактодержатель"_s, u"Гр.14 - декларант"_s},
         1,
         true,
         0,
         u'8'},
        {u"294"_s,
         u'8',
         {u"Гр.2 - отправитель"_s, u"Гр.9 - контрактодержатель"_s, u"Гр.14 - декларант"_s},
         0,
         true,
         2,
         u'4'},
        {u"8"_s, u'8', {u"Гр.8 - получатель"_s}, 0, false, 0, u'8'},
        {u"  "_s, u'9', {QString(), QString()}, 0, true, 1, u'8'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.toStdString());
        TfrmGetSumm dialog;
        TWriteOffRequest r = request(c.codes, c.payer);
        PrepareWriteOff(dialog, r);
        QStringList items;
        for (int i = 0; i < dialog.cbPlatType->count(); ++i)
            items << dialog.cbPlatType->itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(dialog.cbPlatType->currentIndex(), c.selected);
        EXPECT_EQ(dialog.cbPlatType->isEnabled(), c.enabled);
        EXPECT_EQ(dialog.windowTitle(), u"Списание по 12 ОТ 01.02.2024"_s);
        dialog.cbPlatType->setCurrentIndex(c.pick);
        TakeWriteOff(dialog, r);
        EXPECT_EQ(r.PayerCode, c.result);
        // The sum was not edited, so it must survive the trip through the edit field unchanged.
        EXPECT_DOUBLE_EQ(r.Summa, 150);
    }
}

TEST(GetSumm, SumOutsideTheLimitsCannotBeConfirmedAndCancelChangesNothing) {
    vcl::ScriptedDialogs user;
    {
        TfrmGetSumm dialog;
        TWriteOffRequest r = request(u"894"_s, u'9');
        PrepareWriteOff(dialog, r);
        dialog.show();
        dialogfields::SetNumber(dialog.ediSumm, 1500);
        // The answer to the refusal message has to be queued before the click, because the click
        // does not return until the message is closed.
        user.press(u"OK"_s);
        dialog.OKBtn->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(user.asked().size(), 1u);
        // 999.5 lies below the limit of 1000, so this OK raises no message and closes the window.
        dialogfields::SetNumber(dialog.ediSumm, 999.5);
        dialog.OKBtn->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // A fresh request, so that the values compared after Cancel are those that went in.
    TWriteOffRequest r = request(u"894"_s, u'9');
    user.press(u"Отмена"_s);
    EXPECT_EQ(EditPaymentSum(r), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(r.Summa, 150);
    EXPECT_EQ(r.PayerCode, u'9');
    // OK without any edit also returns 150 and '9', so opening and confirming the window alters
    // nothing by itself.
    user.press(u"OK"_s);
    EXPECT_EQ(EditPaymentSum(r), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(r.Summa, 150);
    EXPECT_EQ(r.PayerCode, u'9');
}

}  // namespace
