/*
 * Checks the text reported when an operation is called that a class has left abstract. Calling
 * such an operation on TBlob runs the base's default body, which asks the object for its
 * AbstractMethods and raises rtl::AbstractError; messageOf catches that and returns the text. Two
 * further descriptions go straight to AbstractReport, one without a unit and one from a loaded
 * library.
 */
#include "framework/common/UqOrAbstractHandler.h"

#include <QFileInfo>
#include <QLibrary>

#include <gtest/gtest.h>

namespace {

// A base whose two operations have default bodies that report the call, and a class that implements
// neither.
class TShape {
  public:
    virtual ~TShape() = default;
    // No return is needed, because abstractError leaves by an exception.
    virtual double Area() const { rtl::abstractError(AbstractMethods()); }
    virtual double Perimeter() const { rtl::abstractError(AbstractMethods()); }

  protected:
    virtual const rtl::AbstractClass& AbstractMethods() const = 0;
};

class TBlob : public TShape {
  protected:
    const rtl::AbstractClass& AbstractMethods() const override {
        // Static, because a reference to it is returned. The entries stand in the order 1, 0 while
        // the report lists 0 first, which shows that the report does its own ordering.
        static const rtl::AbstractClass methods{"TBlob", "UShapes", {{"TShape", 1}, {"TShape", 0}}};
        return methods;
    }
};

QString messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rtl::AbstractError& e) {
        return e.message();
    }
    // An empty text means that nothing was thrown, and it fails the comparison with the report.
    return QString();
}

}  // namespace

TEST(AbstractReport, NamesEveryOperationTheClassLeavesToItsBase) {
    const TBlob blob;
    const QString golden =
        "Class TBlob (Unit: UShapes; package: Main Program) contains the following abstract "
        "methods:\n\r"
        "Introduced in: TShape; VMT: 0\n\r"
        "Introduced in: TShape; VMT: 1\n\r";
    // Either operation gives the same text, as the report describes the class and not the call.
    EXPECT_EQ(messageOf([&] { blob.Area(); }), golden);
    EXPECT_EQ(messageOf([&] { blob.Perimeter(); }), golden);
}

TEST(AbstractReport, AClassWithoutAUnitAndOneInALibrary) {
    static const rtl::AbstractClass anonymous{"TAnon", nullptr, {{"TDSDriver", 0}}};
    EXPECT_EQ(AbstractReport(anonymous),
              "Class TAnon (Unit: Unknown; package: Main Program) contains the "
              "following abstract methods:\n\rIntroduced in: TDSDriver; VMT: 0\n\r");

    QLibrary package(QStringLiteral(TEST_PACKAGE));
    ASSERT_TRUE(package.load()) << package.errorString().toStdString();
    using Get = const rtl::AbstractClass* (*)();
    // The symbol is found by its plain name, and the cast must agree with the library's function,
    // since nothing checks it. The package in the report is then the library's file name instead
    // of "Main Program".
    const auto packaged = reinterpret_cast<Get>(package.resolve("packagedClass"));
    ASSERT_NE(packaged, nullptr);
    EXPECT_EQ(AbstractReport(*packaged()),
              QStringLiteral("Class TPackagedStub (Unit: UPackaged; package: %1) "
                             "contains the following abstract methods:\n\r"
                             "Introduced in: TQorClassStub; VMT: 4\n\r")
                  .arg(QFileInfo(TEST_PACKAGE).fileName()));
}
