// The designer window with the full tool, chosen by its class name as the script binding's "Designer"
// chooses it: the tool's windows docked in the edit panel, and a field made through the field list saved
// with the document.
#include "framework/ResourceFolders.h"

#include "framework/designer/Fdesign.h"
#include "framework/designtools/Ffldctrl.h"
#include "framework/designtools/Uqordet.h"
#include "framework/document/Uunibut.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Uflddraw.h"

#include "platform/vcl/Screen.h"

#include <QTest>

namespace {

class DesignWindow : public ResourceFolders {
  protected:
    DesignWindow() {
        vcl::setPixelsPerInch(96);
        qorDesignToolPackage.clear();
        qorDesignToolClass = QStringLiteral("TQorDesignTool");
    }
    ~DesignWindow() override {
        qorDesignToolClass = QStringLiteral("TDesignTool");
        vcl::setPixelsPerInch(0);
    }
};

TEST_F(DesignWindow, TheFullToolDocksItsWindowsAndItsFieldsAreSaved) {
    const QString file = path("form.ppd");
    {
        TDesignForm form;
        form.show();
        auto* tool = qobject_cast<TQorDesignTool*>(&form.Tool());
        ASSERT_NE(tool, nullptr);
        for (TUniButton* b : {form.btnDesign, form.btnLock, form.btnDemo})
            EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
        QTest::mouseClick(form.btnDesign, Qt::LeftButton, {}, QPoint(3, 3));
        ASSERT_TRUE(form.btnDesign->Down());
        EXPECT_TRUE(tool->Enabled());
        EXPECT_FALSE(form.EditPanel->isHidden());
        EXPECT_EQ(tool->FieldPanel()->parentWidget(), form.EditPanel);
        EXPECT_EQ(tool->PropertyPanel()->height(), 238);

        tool->FieldForm()->CreateField(qor::ftCaption);
        EXPECT_TRUE(form.Modified);
        form.cmdSave(file);
    }
    TDesignForm again;
    again.cmdLoad(file);
    const qor::TDocFld* made = again.Doc().GetPage()->GetDocFld("Строка0");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetString("Caption", ""), "Строка0");
}

}  // namespace
