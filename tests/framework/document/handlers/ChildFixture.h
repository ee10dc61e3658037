// What the child-library tests share: resource folder 0 on C:\PROG\, a component library "@LIB.PPL"
// there whose page "Comp" is a 20 x 20 component with a black 10 x 10 block "F1" in its top left corner,
// and a page rig whose field drawer routes child fields to the library.
#pragma once

#include "framework/ResourceFolders.h"
#include "framework/document/handlers/Uchilib.h"
#include "framework/render/page/PageFixture.h"

#include <QFile>

namespace childtest {

using namespace pagetest;

class ChildTest : public ResourceFolders, public PageRig {
  protected:
    ChildTest() {
        settings("[Setup]\r\nResourcePath=C:\\PROG\\\r\n");
        QDir().mkpath(path("C/PROG"));
        libFile = path("C/PROG/LIB.PPL");
        writeLibrary(libFile);
        qor::BindChildLibrary(Fd(), &library);
    }
    ~ChildTest() override { qor::BindChildLibrary(Fd(), nullptr); }

    static void writeLibrary(const QString& file, const QString& page = QStringLiteral("Comp")) {
        qor::TMultiDoc doc;
        doc.SetActive(true);
        doc.AppendDoc(page, makeDoc({{"ClientRect", At(0, 0, 20, 20)},
                                     {"F1", At(0, 0, 10, 10,
                                               {{"Type", I(qor::ftShape)},
                                                {"Enable", I(1)},
                                                {"Shape", I(1)},
                                                {"Brush", I(1)},
                                                {"BrushColor", I(vcl::clBlack)}})}}));
        doc.Save(file);
    }
    static QByteArray bytes(const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // A 40 x 40 child field at (0, 0) showing the component, with more properties.
    qor::TDocFld& childField(std::vector<docsupport::Prop> more = {},
                             const QString& parent = QStringLiteral("@LIB.PPL:Comp")) {
        std::vector<docsupport::Prop> props{
            {"Type", I(qor::ftChild)}, {"Enable", I(1)}, {"Parent", S(parent)}};
        props.insert(props.end(), more.begin(), more.end());
        return Field(At(0, 0, 40, 40, props));
    }
    qor::TDoc& component() { return *library.GetMultiDocs(library.LoadDoc("@LIB.PPL"))->GetDoc("Comp"); }

    qor::TChildLibrary library;
    QString libFile;
};

}  // namespace childtest
