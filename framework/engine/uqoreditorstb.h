// The script's way to the printed-document editor window, which lives in a package of its own: a class
// data source creates the stub, and its commands open, fill, show and save the editor. The stub owns the
// one editor it holds; a later cmdInit frees the window it replaces.
#pragma once

#include "framework/values/uclstub.h"

#include <QWidget>

#include <functional>

// What the stub needs of the editor window.
class TQorDocEditor : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    virtual void cmdLoadDoc(const QString& fileName) = 0;
    virtual void cmdNewDoc(const QString& text) = 0;
    virtual void cmdSaveDoc(const QString& fileName) = 0;
    virtual bool cmdShowModal() = 0;
    virtual void cmdInitNSI() = 0;
    virtual void cmdCloseNSI() = 0;

    // Asked when the window is about to close; CanClose false keeps it open.
    std::function<void()> OnCheckClose;
    bool CanClose = true;

  protected:
    void closeEvent(QCloseEvent* event) override;
};

// The editor package's class operation cmdInit (text, flag, text), installed by the package when it loads.
using TQorDocEditorFactory = std::function<TQorDocEditor*(const QString&, bool, const QString&)>;
void SetDocEditorFactory(TQorDocEditorFactory factory);

// The package's registration: puts TQorEditorStub into the class registry; again does nothing.
namespace qoreditorstb {
void Register();
}

class TQorEditorStub : public TQorClassStub {
    Q_OBJECT
  public:
    Q_INVOKABLE TQorEditorStub() = default;
    ~TQorEditorStub() override;

    QString CheckCloseText;
    TQorDocEditor* Editor() const { return editor_.get(); }

  protected:
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override;

  private:
    std::unique_ptr<TVarValue> Execute(const QString& name, const TPPUParams& params);
    void CheckClose();

    std::unique_ptr<TQorDocEditor> editor_;
};
